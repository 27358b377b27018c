#pragma once
// The one long-lived online component: the connection to the room service, the current room,
// the local player and the opponent, pairing into the online game scene, the endpoint of every
// match call (sent and received), and the win counters of the room. It lives on a start-up
// scene object that survives scene loads, one per engine.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/SceneCatalogue.h"
#include "engine/Component.h"
#include "net/MultiplayerClient.h"
#include "online/MatchProtocol.h"
#include "online/OnlineMatchHooks.h"

namespace mb {

class Engine;
class MultiplayerTandemUI;
class RandomSource;
struct NetworkManagerSlot;

// Only clients presenting the same version meet; the suffix names our match protocol's revision.
inline constexpr const char* kGameVersion = "MBT-1";
inline constexpr const char* kFriendsLobby = "FriendsGame";
// Shown when the server left a request of ours unanswered past its deadline.
inline constexpr const char* kNoReplyNotice = "The game server did not answer. Please try again later.";
// Shown when a friend code named a room whose server could not be reached.
inline constexpr const char* kRoomUnreachableNotice = "The room's server cannot be reached. Please try again later.";

// The platform lends the game its service client through the engine, before the start-up scene.
void LendMultiplayerClient(Engine& engine, std::shared_ptr<IMultiplayerClient> client);

class NetworkManager : public Component, private IMultiplayerListener {
 public:
  // The network manager of this engine (the `instance` of the game's design), or none.
  static NetworkManager* Instance(Engine& engine);
  // A friend code: the decimal text of a whole number from 0 below 999999, no leading zeros.
  static std::string DrawFriendCode(RandomSource& random);

  void Awake() override;
  // Reads the network first (this component is the first of every frame), then pairs.
  void Update() override;
  void OnDestroy() override;

  OnlineMatchHooks* multiplayerHandler = nullptr;  // registered by the running online match
  OnlineNoticeHooks* noticeAlert = nullptr;        // registered by the menu's notice panel
  // Registers the menu's notice panel and shows it a connection warning held since a match.
  void SetNoticeAlert(OnlineNoticeHooks* alert);
  MultiplayerTandemUI* multiplayerTandemUI = nullptr;

  bool PlayerSetupDone = false;
  std::string localPlayerName;
  PlayerHandle Player;
  PlayerHandle OpponentPlayer;
  bool RoomSetupStarted = false;
  bool OpponentSceneLoadDone = false;
  int LocalWins = 0;
  int RemoteWins = 0;
  bool PlayWelcomeMessage = true;
  bool IsBusy = false;
  bool IsDummyClient = false;
  std::string GameVersion = kGameVersion;
  // Received calls refused as malformed, and calls from someone other than the opponent.
  int DroppedCalls = 0;

  void Connect();
  void Disconnect();
  void ResetInstance();
  void CreateFriendsGame(const std::string& friendsgamename);
  void CreateRoom();
  void JoinRoom(const std::string& roomname);
  void LeaveRoom();
  // Quick match: the service pairs this player with another searcher into a room, and the
  // pairing goes on as in a friends game. The search starts once the lobby is joined.
  void StartQuickMatch();
  void StopQuickMatch();
  bool QuickMatchSearching() const { return searching_; }
  std::vector<PlayerHandle> GetPlayers() const;
  bool IsRoomConnected() const;
  bool IsMasterClient() const;
  void StartRematch();
  void checkIn();
  void OnLoadLevel();
  void DebugPlayerList();
  void DebugServerList();

  // Sends one match call to its catalogue target; false when it could not go out.
  bool Send(const MatchCall& call);
  // Every received remote call comes through here: a malformed one is logged and dropped.
  void ReceiveCall(const RemoteCall& call);

  // The receiving operations, one per match call.
  void BuildField(const std::vector<int>& blocks);
  void SetPreviewBlocks(const std::array<int, 3>& blocks);
  void AddPreviewBlock(int type, bool removeLast);
  void SpawnBlock(int type);
  void SetTurn(int userID, float pm);
  void UpdateSlotSelection(int slotID);
  void UpdateTurn(int slotID);
  void UpdateTurnDone(int userID);
  void OpponentSceneLoadIsDone(bool isDone);
  void HandleRematchRequest(bool rematch);
  void StartRematch(bool rematch);
  void RefillField(const std::array<int, 5>& rows, const std::vector<int>& types);
  void ChatMessageRecieved(int messageType);
  void SetRemoteLevel(int level);

  IMultiplayerClient* Client() const { return client_.get(); }

 private:
  void OnConnectedToMaster() override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnJoinedLobby() override;
  void OnCreateRoomFailed(NetError code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(NetError code, const std::string& message) override;
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(const PlayerHandle& player) override;
  void OnPlayerLeftRoom(const PlayerHandle& player) override;
  void OnPlayerNicknameChanged(const PlayerHandle& player) override;
  void OnPlayerAway(const PlayerHandle& player, std::uint32_t graceMs) override;
  void OnPlayerBack(const PlayerHandle& player) override;
  void OnConnectionInterrupted() override;
  void OnConnectionRestored() override;
  void OnRemoteCall(const RemoteCall& call) override { ReceiveCall(call); }

  // A room request waits for the lobby when the connection is not ready yet.
  struct RoomRequest {
    bool create = false;
    std::string name;
  };
  void Request(RoomRequest request);
  void Issue(const RoomRequest& request);
  void PairWhenReady();
  void ResetRoomState();
  void LeftRoomState();
  void Notice(const std::string& message);
  void Dispatch(const MatchCall& call);

  // Shared with the engine, so that tearing either down first leaves the other sound.
  std::shared_ptr<IMultiplayerClient> client_;
  std::shared_ptr<NetworkManagerSlot> slot_;
  std::optional<RoomRequest> pending_;
  bool creatingFriendsGame_ = false;
  // The connection dropped while no notice panel was up (in a match); the menu shows it.
  bool heldConnectionWarning_ = false;
  std::string heldNotice_;  // likewise a notice
  int redrawnCodes_ = 0;
  // The service reports no left-room after our own disconnect; this notices it instead.
  bool inRoom_ = false;
  bool searching_ = false;
};

}  // namespace mb
