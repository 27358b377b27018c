// The client's side of every server message: one handler per message, each applying it to the
// client's state and reporting it to the listener.

#include <algorithm>

#include "net/RoomClient.h"

namespace mb {

using wire::MessageKind;

namespace {

// Shared by AwaitFirstCall and OnPlayerLeft, so that the latter can recognise this deadline among
// the others reply_ may hold.
constexpr const char* kFirstCall = "call from the other player";

// Decodes one message and hands it to its handler; false when it does not decode.
template <class Message, class Handler>
bool DecodeThen(wire::ByteReader& in, Handler&& handler) {
  // The handler runs only after a complete decode, so a broken message changes no state through
  // it. Decoding is unbounded because limits_ governs what the client sends, not what it receives.
  // The message is a local passed by reference, which lets handlers move its contents out.
  Message m;
  if (!wire::Decode(in, m, wire::Limits::Unbounded())) return false;
  handler(m);
  return true;
}

}  // namespace

bool RoomClient::Handle(std::uint8_t kind, wire::ByteReader& in) {
  // Binds a member handler to this object; the generic parameter takes whatever message type
  // DecodeThen has decoded.
  auto on = [this](auto method) { return [this, method](auto& m) { (this->*method)(m); }; };
  switch (static_cast<MessageKind>(kind)) {
    case MessageKind::Welcome: return DecodeThen<wire::Welcome>(in, on(&RoomClient::OnWelcome));
    case MessageKind::LobbyJoined: return DecodeThen<wire::LobbyJoined>(in, on(&RoomClient::OnLobbyJoined));
    // A message without a body must have nothing left to read. The comma runs the handler and
    // makes the result true.
    case MessageKind::LobbyLeft: return in.End() && (OnLobbyLeft(), true);
    case MessageKind::RoomListUpdate: return DecodeThen<wire::RoomListUpdate>(in, on(&RoomClient::OnRoomList));
    case MessageKind::RoomJoined: return DecodeThen<wire::RoomJoined>(in, on(&RoomClient::OnRoomJoined));
    case MessageKind::RoomLeft: return in.End() && (OnRoomLeft(), true);
    case MessageKind::OperationFailed: return DecodeThen<wire::OperationFailed>(in, on(&RoomClient::OnFailure));
    case MessageKind::PlayerEntered: return DecodeThen<wire::PlayerEntered>(in, on(&RoomClient::OnPlayerEntered));
    case MessageKind::PlayerLeft: return DecodeThen<wire::PlayerLeft>(in, on(&RoomClient::OnPlayerLeft));
    case MessageKind::MasterChanged: return DecodeThen<wire::MasterChanged>(in, on(&RoomClient::OnMasterChanged));
    case MessageKind::NicknameChanged:
      return DecodeThen<wire::NicknameChanged>(in, on(&RoomClient::OnNicknameChanged));
    case MessageKind::CallDelivered: return DecodeThen<wire::CallDelivered>(in, on(&RoomClient::OnCallDelivered));
    case MessageKind::SessionToken: return DecodeThen<wire::SessionToken>(in, on(&RoomClient::OnSessionToken));
    case MessageKind::Acked: return DecodeThen<wire::Acked>(in, on(&RoomClient::OnAcked));
    case MessageKind::Resumed: return DecodeThen<wire::Resumed>(in, on(&RoomClient::OnResumed));
    case MessageKind::PlayerAway: return DecodeThen<wire::PlayerAway>(in, on(&RoomClient::OnPlayerAway));
    case MessageKind::PlayerBack: return DecodeThen<wire::PlayerBack>(in, on(&RoomClient::OnPlayerBack));
    // Even after OnMalformedRedirect has dealt with the join, the result stays false, so the
    // message counts towards the malformed limit.
    case MessageKind::Redirect:
      return DecodeThen<wire::Redirect>(in, on(&RoomClient::OnRedirect)) || (OnMalformedRedirect(), false);
    default: return false;
  }
}

void RoomClient::OnWelcome(wire::Welcome& m) {
  // A Welcome nobody is waiting for is ignored; otherwise it would reset the session's counts in
  // the middle of a session.
  if (state_ != ClientState::Authenticating && !FollowingRedirect()) return;
  limits_.MaxMessageBytes = m.MaxMessageBytes;
  limits_.MaxStringLength = m.MaxStringLength;
  limits_.MaxArrayLength = m.MaxArrayLength;
  limits_.MaxArguments = m.MaxArguments;
  messagesPerSecond_ = m.MessagesPerSecond;
  messageBurst_ = m.MessageBurst;
  // A new session (also on a redirect's server): counting starts here.
  session_.Reset();
  session_.LinkWelcomed();
  if (FollowingRedirect()) {
    RedirectWelcomed();
    return;
  }
  reply_.Stop();
  state_ = ClientState::ConnectedToMaster;
  listener_->OnConnectedToMaster();
}

void RoomClient::OnLobbyJoined(wire::LobbyJoined& m) {
  lobbyName_ = m.Name;
  lobbyType_ = m.Type;
  ClearRoomList();
  if (FollowingRedirect()) {
    RedirectInLobby();
    return;
  }
  // ConnectedToMaster is accepted as well, so a LobbyJoined that answers no request of ours still
  // moves the client into the lobby.
  if (state_ == ClientState::JoiningLobby || state_ == ClientState::ConnectedToMaster) {
    reply_.Stop();
    state_ = ClientState::JoinedLobby;
  }
  listener_->OnJoinedLobby();
}

void RoomClient::OnLobbyLeft() {
  ClearRoomList();
  // If a room request has been sent since, state_ is Joining and has to stay so until that answer
  // comes.
  if (state_ == ClientState::JoinedLobby) state_ = ClientState::ConnectedToMaster;
  listener_->OnLeftLobby();
}

void RoomClient::OnRoomJoined(wire::RoomJoined& m) {
  redirect_ = RedirectState{};
  // The join's deadline has to stop before AwaitFirstCall, which starts none while another is
  // running. A client that joins as the second player starts waiting for a call here; one that is
  // alone starts when OnPlayerEntered adds the second.
  reply_.Stop();
  ClearRoomList();
  roomName_ = m.Name;
  roomMaxPlayers_ = m.MaxPlayers;
  localActor_ = m.LocalActor;
  masterActor_ = m.MasterActor;
  players_ = std::move(m.Players);
  state_ = ClientState::Joined;
  session_.StartKeeping();
  heardCall_ = false;
  AwaitFirstCall();
  if (m.Created) listener_->OnCreatedRoom();
  listener_->OnJoinedRoom();
}

void RoomClient::OnRoomLeft() {
  reply_.Stop();
  LeaveRoomState();
  state_ = ClientState::ConnectedToMaster;
  listener_->OnLeftRoom();
}

void RoomClient::OnFailure(wire::OperationFailed& failed) {
  // Each case goes back only from its own waiting state, so a late refusal cannot undo a newer
  // state. Resume, CreateRoom and JoinRoom report in their own way and return; the others fall
  // through to OnOperationFailed.
  switch (static_cast<MessageKind>(failed.Operation)) {
    case MessageKind::Resume:
      StopResuming("the server would not take the session back: " + failed.Message);
      return;
    case MessageKind::CreateRoom:
      reply_.Stop();
      if (state_ == ClientState::Joining) state_ = stateBeforeRequest_;
      listener_->OnCreateRoomFailed(failed.Error, failed.Message);
      return;
    case MessageKind::JoinRoom:
      redirect_ = RedirectState{};
      reply_.Stop();
      if (state_ == ClientState::Joining) state_ = stateBeforeRequest_;
      listener_->OnJoinRoomFailed(failed.Error, failed.Message);
      return;
    case MessageKind::JoinLobby:
      reply_.Stop();
      if (state_ == ClientState::JoiningLobby) state_ = stateBeforeRequest_;
      break;
    case MessageKind::LeaveRoom:
      reply_.Stop();
      // Back to Joined is enough, since LeaveRoom cleared none of the room's data.
      if (state_ == ClientState::Leaving) state_ = ClientState::Joined;
      break;
    default:
      break;
  }
  listener_->OnOperationFailed(failed.Operation, failed.Error, failed.Message);
}

void RoomClient::OnPlayerEntered(wire::PlayerEntered& m) {
  // An actor already listed is skipped, which keeps actor numbers unique in players_.
  if (!InRoom() || FindPlayer(m.Player.Actor)) return;
  players_.push_back(m.Player);
  AwaitFirstCall();
  listener_->OnPlayerEnteredRoom(Handle(m.Player));
}

void RoomClient::OnPlayerLeft(wire::PlayerLeft& m) {
  auto it = std::find_if(players_.begin(), players_.end(), [&](const auto& p) { return p.Actor == m.Actor; });
  if (!InRoom() || it == players_.end()) return;
  // Built before the erase, which invalidates the iterator.
  const PlayerHandle gone = Handle(*it);
  players_.erase(it);
  // Only the wait for a first call ends here; one for RoomLeft keeps running.
  if (players_.size() < 2 && reply_.Awaits(kFirstCall)) reply_.Stop();  // nobody left to call
  listener_->OnPlayerLeftRoom(gone);
}

void RoomClient::OnMasterChanged(wire::MasterChanged& m) {
  if (!InRoom()) return;
  masterActor_ = m.Actor;
  listener_->OnMasterClientSwitched(MasterClient());
}

void RoomClient::OnNicknameChanged(wire::NicknameChanged& m) {
  // Needs no InRoom() check, because players_ is empty outside a room.
  for (auto& p : players_) {
    if (p.Actor == m.Player.Actor) {
      p.Nickname = m.Player.Nickname;
      listener_->OnPlayerNicknameChanged(Handle(p));
    }
  }
}

void RoomClient::OnCallDelivered(wire::CallDelivered& m) {
  if (!InRoom()) return;
  if (!heardCall_) {
    heardCall_ = true;
    reply_.Stop();
  }
  RemoteCall call;
  if (const auto* p = FindPlayer(m.Sender)) {
    call.Sender = Handle(*p);
  } else {
    // A sender no longer in players_ is still identified by its number, without a name.
    call.Sender.ActorNumber = m.Sender;
  }
  call.Name = std::move(m.Name);
  call.Args = std::move(m.Args);
  listener_->OnRemoteCall(call);
}

// A room's game starts with calls from both sides as soon as two players are in it; a room
// that pairs us and then relays nothing is given up like any other unanswered request.
void RoomClient::AwaitFirstCall() {
  // The Waiting() check protects a pending RoomLeft deadline and keeps a third player's arrival
  // from restarting the clock.
  if (!heardCall_ && players_.size() >= 2 && !reply_.Waiting()) Await(kFirstCall);
}

void RoomClient::ClearRoomList() {
  roomList_.clear();
  roomIndex_.clear();
}

// One lookup per entry and at most one compaction per message: linear in the message and the
// list, however many rooms a server sends.
void RoomClient::OnRoomList(wire::RoomListUpdate& update) {
  if (update.ReplaceAll) ClearRoomList();
  // Stays empty until the first removal. Removed rooms are marked, not erased, so that the
  // positions in roomIndex_ hold for the rest of the loop.
  std::vector<bool> gone;
  for (auto& entry : update.Rooms) {
    auto it = roomIndex_.find(entry.Name);
    if (entry.Removed) {
      if (it == roomIndex_.end()) continue;
      if (gone.empty()) gone.resize(roomList_.size(), false);
      gone[it->second] = true;
      roomIndex_.erase(it);
      continue;
    }
    RoomInfo info{std::move(entry.Name), entry.PlayerCount, entry.MaxPlayers, entry.Open};
    if (it != roomIndex_.end()) {
      if (!gone.empty()) gone[it->second] = false;
      roomList_[it->second] = std::move(info);
    } else if (roomList_.size() < kMaxListedRooms) {
      // Indexed before the push: the move would empty info.Name, and the size is still the new
      // room's position.
      roomIndex_.emplace(info.Name, roomList_.size());
      roomList_.push_back(std::move(info));
      if (!gone.empty()) gone.push_back(false);
    }
  }
  if (!gone.empty()) {
    // Closes the gaps in order and renumbers the index. With A, B, C and B gone, A stays at 0, C
    // moves from 2 to 1, and the list is cut to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < roomList_.size(); ++i) {
      if (gone[i]) continue;
      if (kept != i) roomList_[kept] = std::move(roomList_[i]);
      roomIndex_[roomList_[kept].Name] = kept;
      ++kept;
    }
    roomList_.resize(kept);
  }
  listener_->OnRoomListUpdate(roomList_);
}

}  // namespace mb
