#pragma once
// The online match: the same match flow as in single player, with every draw taken on the
// room's master device and sent to the other, and every move of the active player relayed.
// It receives the opponent's calls through the network manager and sends its own through it.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "match/MatchFlow.h"
#include "online/LinkPause.h"
#include "online/MatchProtocol.h"
#include "online/OnlineMatchHooks.h"

namespace mb {

class ConnectionWarningHandler;
class NetworkManager;
class UI_ChatBubbleSystem;

class MultiplayerHandler : public MatchFlow, public OnlineMatchHooks {
 public:
  MultiplayerHandler() : MatchFlow(GameVariant::Online) {}

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetupMultiplayerGame();
  void BuildFieldLocal();
  void SendSetPreviewBlocks();
  int GetNextBlock();
  void SendAddPreviewBlock(bool removeLast);
  void SetStartPlayer();
  void SendSetTurn(int participant);
  void SendUpdateSlotSelection(int slotID);
  void SendUpdateTurn(int slotID);
  void SendUpdateTurnDone(int participant);

  // Received from the opponent (through the network manager).
  void BuildFieldRemote(const std::vector<int>& fieldCubeTypeList) override;
  void SetPreviewBlocks(const std::array<int, 3>& blocktypes) override;
  void AddPreviewBlock(int type, bool removeLast) override;
  void SpawnBlock(int type) override;
  void SetTurn(int participantID, float pointMultiplyer) override;
  void UpdateSlotSelection(int slotID) override;
  void UpdateTurn(int slotID) override;
  void SetRemoteTurnDone() override { RemoteTurnDone = true; }
  void RefillField(const std::array<int, 5>& fillRows, const std::vector<int>& fieldCubeTypeList) override;
  void HandleRematchRequest(bool rematch) override;
  void SetRemoteLevel(int level) override;
  void ChatMessageRecieved(int messageType) override;
  void OpponentLeaved() override;
  void OpponentAway(float graceSeconds) override;
  void OpponentBack() override;
  void ConnectionInterrupted() override;
  void ConnectionRestored() override;
  bool Paused() const { return linkPause_.Paused(); }
  void ClearRematchState() override;

  // The board driver's steps that differ online.
  bool BoardMayRun() const override;
  bool PushesAtTimeOut() const override { return MyTurn; }
  bool PressesBlocked() const override;
  void ReportSlotSelection(int slot) override { SendUpdateSlotSelection(slot); }
  void OnPushCommitted(int slot, bool remoteUpdate) override;
  void OnOpponentTurnSettled() override;
  bool TurnComplete() const override { return MyTurnDone && RemoteTurnDone; }
  void PassTurn() override;
  void OnRefillDrawn(const std::array<int, 5>& fillRows, const std::vector<int>& types) override;
  void CountWin(bool localWon) override;

  // The local player's wish at the rematch panel, sent once per game.
  void RequestRematch(bool rematch);

  GameObject* OpponentLeavedUI = nullptr;
  // Over the board while a link is down: who is missing, and the seconds left to come back.
  GameObject* OpponentAwayUI = nullptr;
  UIText* OpponentAwayText = nullptr;
  UI_ChatBubbleSystem* chatBubbles = nullptr;  // shows the opponent's quick-chat texts
  ConnectionWarningHandler* connectionWarning = nullptr;
  bool PreSetupDone = false;
  bool OpponentHasLeft = false;
  bool OpponentWishKnown = false;  // the opponent has answered at the rematch panel
  // The last quick-chat text the opponent picked, for the bubbles to show.
  int LastChatMessage = -1;

  // A refill lasts longer on the device that did not draw it.
  static constexpr float kRemoteRefillSeconds = 5.0f;

 private:
  bool IsMaster() const;
  bool Send(const MatchCall& call);
  // The turn starts on this device once both its owner and its active block are known.
  void AnnounceTurnWhenSpawned();
  // Puts the opponent's rematch answer on the panel once this match is decided.
  void TakeOpponentWish(bool rematch);

  NetworkManager* networkManager_ = nullptr;
  bool turnToAnnounce_ = false;
  bool rematchSent_ = false;
  std::optional<bool> pendingOpponentWish_;
  LinkPause linkPause_;
};

}  // namespace mb
