#include "online/NetworkManager.h"

#include "common/DistinctName.h"
#include "engine/Engine.h"
#include "online/MultiplayerTandemUI.h"

namespace mb {
namespace {

struct MultiplayerClientSlot {
  std::shared_ptr<IMultiplayerClient> client;
};

RoomOptions FriendsRoomOptions() { return RoomOptions{2, true, true}; }

// A refused friend code is drawn again this often before the creator is told.
constexpr int kFriendCodeAttempts = 8;

}  // namespace

// One network manager per engine, reached like the other long-lived objects.
struct NetworkManagerSlot {
  NetworkManager* instance = nullptr;
};

void LendMultiplayerClient(Engine& engine, std::shared_ptr<IMultiplayerClient> client) {
  engine.SetService(std::make_shared<MultiplayerClientSlot>(MultiplayerClientSlot{std::move(client)}));
}

NetworkManager* NetworkManager::Instance(Engine& engine) {
  auto* slot = engine.FindService<NetworkManagerSlot>();
  return slot ? slot->instance : nullptr;
}

std::string NetworkManager::DrawFriendCode(RandomSource& random) {
  return std::to_string(random.RangeExclusive(0, 999999));
}

void NetworkManager::Awake() {
  engine().World().DontDestroyOnLoad(gameObject());
  slot_ = std::make_shared<NetworkManagerSlot>(NetworkManagerSlot{this});
  engine().SetService(slot_);
  if (auto* lent = engine().FindService<MultiplayerClientSlot>(); lent && lent->client) {
    client_ = lent->client;
    client_->SetListener(this);
  } else {
    Log().Error("NetworkManager: no multiplayer client; online play is off");
  }
}

// Also runs while the engine is torn down, so it touches only what it co-owns.
void NetworkManager::OnDestroy() {
  if (client_) client_->SetListener(nullptr);
  if (slot_ && slot_->instance == this) slot_->instance = nullptr;
}

void NetworkManager::Update() {
  if (!client_) return;
  client_->Service();
  PairWhenReady();
}

void NetworkManager::PairWhenReady() {
  if (PlayerSetupDone || !client_->IsConnectedAndReady() || !client_->InRoom()) return;
  const std::vector<PlayerHandle> others = client_->OtherPlayers();
  if (others.empty()) return;
  OpponentPlayer = others.front();
  Player = client_->LocalPlayer();
  PlayerSetupDone = true;
  engine().Scenes().LoadScene(kOnlineGameScene);
}

void NetworkManager::Connect() {
  if (!client_) return;
  client_->SetNickName(localPlayerName);
  client_->Connect(GameVersion);
}

void NetworkManager::Disconnect() {
  ResetRoomState();
  pending_.reset();
  if (client_) client_->Disconnect();
  Log().Info("Disconnected");
}

void NetworkManager::ResetInstance() { ResetRoomState(); }

void NetworkManager::ResetRoomState() {
  multiplayerHandler = nullptr;
  Player = PlayerHandle{};
  OpponentPlayer = PlayerHandle{};
  PlayerSetupDone = false;
  RoomSetupStarted = false;
  OpponentSceneLoadDone = false;
  LocalWins = 0;
  RemoteWins = 0;
}

void NetworkManager::CreateFriendsGame(const std::string& friendsgamename) {
  Log().Info("CreateRoom");
  creatingFriendsGame_ = true;
  redrawnCodes_ = 0;
  Request({true, friendsgamename});
}

void NetworkManager::CreateRoom() { CreateFriendsGame(DrawFriendCode(Random())); }

void NetworkManager::JoinRoom(const std::string& roomname) {
  Log().Info("Trying to join room " + roomname);
  Request({false, roomname});
}

void NetworkManager::Request(RoomRequest request) {
  if (!client_) return;
  // A room made before the lobby is joined would not be listed there, so it waits for it.
  if (client_->InLobby()) {
    Issue(request);
    return;
  }
  pending_ = std::move(request);
  if (client_->State() == ClientState::Disconnected) {
    Connect();
  } else if (client_->State() == ClientState::ConnectedToMaster) {
    client_->JoinLobby(kFriendsLobby, LobbyType::Default);
  }
}

void NetworkManager::Issue(const RoomRequest& request) {
  const bool accepted = request.create ? client_->CreateRoom(request.name, FriendsRoomOptions())
                                       : client_->JoinRoom(request.name);
  if (!accepted) Log().Warning("NetworkManager: the service refused the room request for " + request.name);
}

void NetworkManager::StartQuickMatch() {
  if (!client_) return;
  searching_ = true;
  if (client_->InLobby()) client_->QuickMatch(true);
}

void NetworkManager::StopQuickMatch() {
  if (!searching_) return;
  searching_ = false;
  if (client_) client_->QuickMatch(false);
}

void NetworkManager::LeaveRoom() {
  Log().Info("Leaveing Room");
  if (client_) client_->LeaveRoom();
}

std::vector<PlayerHandle> NetworkManager::GetPlayers() const {
  return client_ ? client_->PlayerList() : std::vector<PlayerHandle>{};
}

bool NetworkManager::IsRoomConnected() const { return client_ && client_->InRoom(); }

bool NetworkManager::IsMasterClient() const { return client_ && client_->IsMasterClient(); }

void NetworkManager::StartRematch() {
  Log().Info("StartRematch");
  OpponentSceneLoadDone = false;
  if (multiplayerHandler) multiplayerHandler->ClearRematchState();
  // The match of the scene that is going steps once more before the reload; calls and the
  // opponent's readiness that come in meanwhile belong to the next one, so it lets go now.
  multiplayerHandler = nullptr;
  engine().Scenes().LoadScene(kOnlineGameScene);
}

void NetworkManager::checkIn() { Log().Info(IsMasterClient() ? "DU bist der Master Client" : "DU bist der Client"); }

void NetworkManager::OnLoadLevel() { Log().Info("OnLevelLoad"); }

void NetworkManager::DebugPlayerList() {
  for (const PlayerHandle& player : GetPlayers()) Log().Info(player.NickName);
}

void NetworkManager::DebugServerList() {
  Log().Info("Serverlist");
  if (!client_) return;
  for (const RoomInfo& room : client_->RoomList()) {
    Log().Info(Logger::Text(room.Name, " ", room.PlayerCount, " / ", room.MaxPlayers));
  }
}

void NetworkManager::SetNoticeAlert(OnlineNoticeHooks* alert) {
  noticeAlert = alert;
  if (alert && heldConnectionWarning_) {
    heldConnectionWarning_ = false;
    alert->ShowConnectionWarning();
  }
  if (alert && !heldNotice_.empty()) {
    alert->ShowNotice(heldNotice_);
    heldNotice_.clear();
  }
}

// A notice that comes while no panel is up (in a match) waits for the menu's.
void NetworkManager::Notice(const std::string& message) {
  if (noticeAlert) {
    noticeAlert->ShowNotice(message);
  } else {
    heldNotice_ = message;
  }
}

// Reports of the service.

void NetworkManager::OnConnectedToMaster() {
  Log().Info("OnConnectedToMaster");
  client_->JoinLobby(kFriendsLobby, LobbyType::Default);
}

void NetworkManager::OnJoinedLobby() {
  Log().Info("OnJoinedLobby");
  if (pending_) {
    const RoomRequest request = std::move(*pending_);
    pending_.reset();
    Issue(request);
  } else if (searching_) {
    client_->QuickMatch(true);
  }
}

void NetworkManager::OnDisconnected(DisconnectCause cause) {
  pending_.reset();
  searching_ = false;
  if (cause == DisconnectCause::ServerFull) {
    Log().Info("Server ist voll");
    Notice("Sorry the Server is currently full...");
  } else if (cause == DisconnectCause::NoReply) {
    Log().Warning("The server did not answer in time; disconnected");
    Notice(kNoReplyNotice);
  } else if (cause != DisconnectCause::ClientDisconnect) {
    Log().Warning(std::string("Connection lost: ") + DisconnectCauseName(cause));
    if (noticeAlert) {
      noticeAlert->ShowConnectionWarning();
    } else {
      heldConnectionWarning_ = true;
    }
  }
  // Our own disconnect closes the room without a left-room report; it leaves all the same.
  if (inRoom_) LeftRoomState();
}

void NetworkManager::OnCreateRoomFailed(NetError code, const std::string& /*message*/) {
  // A friend code someone already uses: draw another rather than wait on a room that never was.
  if (code != NetError::RoomExists || !creatingFriendsGame_ || ++redrawnCodes_ > kFriendCodeAttempts) return;
  const std::string freshCode = DrawFriendCode(Random());
  Log().Info("CreateRoom");
  if (multiplayerTandemUI) multiplayerTandemUI->UI_FriendCode_Set(freshCode);
  Request({true, freshCode});
}

void NetworkManager::OnJoinedRoom() {
  Log().Info("OnJoinedRoom" + client_->RoomName());
  inRoom_ = true;
  searching_ = false;
  creatingFriendsGame_ = false;
  RoomSetupStarted = true;
  PlayerSetupDone = false;
  // Two players may share a name; the one who joins second takes a distinct one, so both
  // devices show the same two different names.
  std::vector<std::string> taken;
  for (const PlayerHandle& other : client_->OtherPlayers()) taken.push_back(other.NickName);
  client_->SetNickName(DistinctName(localPlayerName, taken));
}

void NetworkManager::OnJoinRoomFailed(NetError code, const std::string& message) {
  Log().Info("OnJoinROOmFailed");
  // The code named a room, but its server could not be reached: not a wrong code.
  if (code == NetError::RoomUnreachable) {
    Log().Warning("Join failed: " + message);
    if (searching_) {
      client_->QuickMatch(true);
    } else {
      Notice(kRoomUnreachableNotice);
    }
    return;
  }
  // The partner's room vanished on the way there: the search goes on, with no wrong-code notice.
  if (searching_) {
    client_->QuickMatch(true);
    return;
  }
  Notice("Wrong Code? No Room found!");
}

void NetworkManager::OnLeftRoom() {
  Log().Info("OnLeftRoom");
  LeftRoomState();
  // Back on the master server, as after connecting: the room list comes from the lobby again.
  if (client_->State() == ClientState::ConnectedToMaster) client_->JoinLobby(kFriendsLobby, LobbyType::Default);
}

void NetworkManager::LeftRoomState() {
  inRoom_ = false;
  const bool dummyClient = IsDummyClient;
  ResetRoomState();
  IsBusy = false;
  if (!dummyClient && engine().Scenes().ActiveSceneIndex() != kMainMenuScene) {
    engine().Scenes().LoadScene(kMainMenuScene);
  }
}

void NetworkManager::OnPlayerEnteredRoom(const PlayerHandle& player) {
  Log().Info(player.ToString() + " hat den Ruam betreten");
}

void NetworkManager::OnPlayerLeftRoom(const PlayerHandle& player) {
  Log().Info(player.ToString() + " hat den Raum verlassen");
  // Also between two scenes of a match (a rematch loading), when no controller is registered:
  // a paired device whose opponent is gone would otherwise wait in the game scene for good.
  const bool opponentGone = PlayerSetupDone && player.ActorNumber == OpponentPlayer.ActorNumber;
  if (!opponentGone || !client_->InRoom()) return;
  if (multiplayerHandler) multiplayerHandler->OpponentLeaved();
  Disconnect();
}

// A dropped link is not a leave: the match waits for the player's return, for as long as the
// room holds the place.
void NetworkManager::OnPlayerAway(const PlayerHandle& player, std::uint32_t graceMs) {
  Log().Warning(player.ToString() + " lost the connection; the room holds the place for " +
                std::to_string(graceMs / 1000) + " s");
  if (player.ActorNumber == OpponentPlayer.ActorNumber && multiplayerHandler) {
    multiplayerHandler->OpponentAway(static_cast<float>(graceMs) / 1000.0f);
  }
}

void NetworkManager::OnPlayerBack(const PlayerHandle& player) {
  Log().Info(player.ToString() + " is back");
  if (player.ActorNumber == OpponentPlayer.ActorNumber && multiplayerHandler) multiplayerHandler->OpponentBack();
}

void NetworkManager::OnConnectionInterrupted() {
  Log().Warning("Connection lost; taking the session back");
  if (multiplayerHandler) multiplayerHandler->ConnectionInterrupted();
}

void NetworkManager::OnConnectionRestored() {
  Log().Info("Connection restored");
  if (multiplayerHandler) multiplayerHandler->ConnectionRestored();
}

void NetworkManager::OnPlayerNicknameChanged(const PlayerHandle& player) {
  if (player.ActorNumber == OpponentPlayer.ActorNumber) OpponentPlayer.NickName = player.NickName;
  if (player.ActorNumber == Player.ActorNumber) Player.NickName = player.NickName;
}

}  // namespace mb
