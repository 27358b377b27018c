#pragma once
// The bot's online game scene until the online match controller plays real matches: it runs
// the start handshake of a match (scene ready, levels) over the real protocol, counts the
// match as decided, and then asks for a rematch or declines and leaves, as a player at the
// rematch panel.

#include "engine/Component.h"
#include "online/OnlineMatchHooks.h"

namespace mb {

class BotDevice;
class NetworkManager;

class HandshakeMatch : public Component, public OnlineMatchHooks {
 public:
  explicit HandshakeMatch(BotDevice& device) : device_(device) {}

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool PreSetupDone = false;
  bool GameDone = false;
  bool RematchRequestSelf = false;
  bool RematchRequestOpponent = false;
  bool LevelSent = false;
  int RemoteLevel = -1;
  bool Declined = false;
  bool OpponentDeclined = false;

  void BuildFieldRemote(const std::vector<int>&) override {}
  void SetPreviewBlocks(const std::array<int, 3>&) override {}
  void AddPreviewBlock(int, bool) override {}
  void SpawnBlock(int) override {}
  void SetTurn(int, float) override {}
  void UpdateSlotSelection(int) override {}
  void UpdateTurn(int) override {}
  void SetRemoteTurnDone() override {}
  void RefillField(const std::array<int, 5>&, const std::vector<int>&) override {}
  void ChatMessageRecieved(int) override {}
  void HandleRematchRequest(bool rematch) override;
  void SetRemoteLevel(int level) override;
  void OpponentLeaved() override;
  void ClearRematchState() override;

 private:
  void Decide();
  void Decline();

  BotDevice& device_;
  NetworkManager* networkManager_ = nullptr;
};

}  // namespace mb
