/*
 * Runs a game client's conversation with a room server as a state machine around state_. Requests
 * check state_, encode into the shared scratch_ and go out through Send; those that wait for an
 * answer also change state_ and start reply_, the single deadline. Service must be called
 * regularly: it polls the transport, which calls back into the OnTransport methods, and then gives
 * up on a late answer. OnTransportMessage passes what arrives to Handle, whose handlers settle
 * state_ and the deadline. When a link ends, OnTransportDisconnected chooses between taking the
 * session back, continuing a redirect and telling the listener it is over.
 */
#include "net/RoomClient.h"

#include <algorithm>


namespace mb {
namespace {

using wire::MessageKind;

// A server that keeps sending what we cannot read is not one we can follow.
constexpr int kMalformedLimit = 16;

// The enum has a fixed 32-bit type, so casting a number it does not list is well defined. Such a
// value, 42 for instance, matches no case and comes out as ConnectionLost.
DisconnectCause CauseOf(std::uint32_t reason) {
  switch (static_cast<wire::DisconnectReason>(reason)) {
    case wire::DisconnectReason::ServerFull: return DisconnectCause::ServerFull;
    case wire::DisconnectReason::VersionMismatch: return DisconnectCause::VersionMismatch;
    case wire::DisconnectReason::ProtocolMismatch: return DisconnectCause::ProtocolMismatch;
    case wire::DisconnectReason::Malformed: return DisconnectCause::Malformed;
    case wire::DisconnectReason::RateLimited: return DisconnectCause::RateLimited;
    case wire::DisconnectReason::Backlog: return DisconnectCause::Backlog;
    case wire::DisconnectReason::ServerShutdown: return DisconnectCause::ServerShutdown;
    case wire::DisconnectReason::HelloTimeout: return DisconnectCause::HelloTimeout;
    // This session went on over a newer link of ours; this one only has to stop.
    case wire::DisconnectReason::Replaced:
    case wire::DisconnectReason::None: break;
  }
  return DisconnectCause::ConnectionLost;
}

// The operation a reply answers, for the response-callback figure; 0 for events.
std::uint8_t AnsweredOperation(std::uint8_t kind, const wire::ByteReader& in, bool createdRoom) {
  // For OperationFailed the operation is the first byte of the body, read in place so that Handle
  // can still decode the whole message: a body starting with 0x05 gives JoinRoom, an empty one
  // gives 0.
  switch (static_cast<MessageKind>(kind)) {
    case MessageKind::Welcome: return static_cast<std::uint8_t>(MessageKind::Hello);
    case MessageKind::LobbyJoined: return static_cast<std::uint8_t>(MessageKind::JoinLobby);
    case MessageKind::LobbyLeft: return static_cast<std::uint8_t>(MessageKind::LeaveLobby);
    case MessageKind::RoomLeft: return static_cast<std::uint8_t>(MessageKind::LeaveRoom);
    case MessageKind::RoomJoined:
      return static_cast<std::uint8_t>(createdRoom ? MessageKind::CreateRoom : MessageKind::JoinRoom);
    case MessageKind::OperationFailed: return in.Remaining() > 0 ? in.Data()[in.Position()] : 0;
    default: return 0;
  }
}

}  // namespace

RoomClient::RoomClient(std::unique_ptr<IClientTransport> transport, std::string host, std::uint16_t port)
    : transport_(std::move(transport)), host_(std::move(host)), port_(port) {}

std::int64_t RoomClient::NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void RoomClient::Service() {
  counter_.DispatchPass(NowUs());
  KeepSession(NowUs());
  transport_->Poll(*this);
  // Comes after Poll so that an answer already waiting in the transport stops its deadline before
  // lateness is judged.
  GiveUpWhenLate();
  counter_.SendPass(NowUs());
  transport_->Flush();
}

bool RoomClient::IsConnected() const {
  return state_ != ClientState::Disconnected && state_ != ClientState::Connecting &&
         state_ != ClientState::Authenticating;
}

bool RoomClient::IsConnectedAndReady() const {
  return state_ == ClientState::ConnectedToMaster || state_ == ClientState::JoinedLobby ||
         state_ == ClientState::Joined;
}

bool RoomClient::ConnectTransport(const std::string& host, std::uint16_t port, const std::string& gameVersion) {
  if (!transport_->Connect(host, port, wire::GameVersionHash(gameVersion.data(), gameVersion.size()))) return false;
  // Recorded once the transport has accepted the attempt, so a refused one leaves the previous
  // address in place. linkUp_ is therefore already true while the link is still being made.
  linkHost_ = host;
  linkPort_ = port;
  linkUp_ = true;
  return true;
}

// True means that an attempt has begun; its outcome reaches the listener later, from Service. The
// version must be 1 to 64 bytes long. What an earlier session left behind is reset here, but
// nickname_ survives into the new one.
bool RoomClient::Connect(const std::string& gameVersion) {
  if (state_ != ClientState::Disconnected || gameVersion.empty() || gameVersion.size() > wire::kMaxGameVersionLength) {
    return false;
  }
  if (!ConnectTransport(host_, port_, gameVersion)) {
    return false;
  }
  gameVersion_ = gameVersion;
  goodbyeRequested_ = false;
  session_.Reset();
  resuming_ = false;
  redirect_ = RedirectState{};
  limits_ = wire::Limits{};
  malformedInARow_ = 0;
  reply_.Stop();
  gaveUp_.clear();
  givingUp_ = false;
  state_ = ClientState::Connecting;
  return true;
}

// A server that leaves a request unanswered is not waited on for ever: past the deadline a
// redirect's new server is given up for home, and anything else for a closed connection.
void RoomClient::GiveUpWhenLate() {
  if (!reply_.Passed(NowUs())) return;
  gaveUp_ = reply_.Missed();
  reply_.Stop();
  // A client already in the Returning step has no further server to fall back to, so it takes the
  // other branch and ends disconnected.
  if (redirect_.Step == RedirectStep::Leaving || redirect_.Step == RedirectStep::Joining) {
    redirect_.Late = true;  // the disconnect takes the client home (RedirectOnDisconnect)
  } else {
    // Lets OnTransportDisconnected tell this close, which also arrives with reason 0, from one the
    // player asked for, and report NoReply.
    givingUp_ = true;
    state_ = ClientState::Disconnecting;
  }
  transport_->Disconnect();
}

void RoomClient::Disconnect() {
  if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) {
    return;
  }
  // A goodbye from a room is a leave: without it the server would hold our place for a return.
  if (state_ == ClientState::Joined && !resuming_) {
    // Encoded here instead of calling LeaveRoom(), which would move to Leaving and start a
    // deadline for an answer nobody will wait for.
    scratch_.clear();
    wire::EncodeEmpty(scratch_, MessageKind::LeaveRoom);
    Send(scratch_, false);
  }
  goodbyeRequested_ = true;
  reply_.Stop();
  state_ = ClientState::Disconnecting;
  if (resuming_) {
    // Leaving while the link is down: no session to take back any more. Between two attempts
    // there is no link whose end could report this goodbye.
    resuming_ = false;
    session_.Abandon();
    // The transport has no link to report on, so its callback is run by hand; goodbyeRequested_ is
    // already set and yields ClientDisconnect.
    if (!linkUp_) {
      OnTransportDisconnected(0, false);
      return;
    }
  }
  transport_->Disconnect();
}

// The message must not be empty, as its first byte is the kind. While resuming, true means held
// for the new link, not sent, and kinds the session does not count are refused. A message the
// transport refuses reaches neither the session nor the statistics.
bool RoomClient::Send(const wire::Bytes& message, bool isCall) {
  if (resuming_) {
    // No link: what counts waits in the session for the new one.
    if (!SessionKeeper::Counted(message[0])) return false;
  } else if (!transport_->Send(message.data(), message.size())) {
    return false;
  }
  session_.Sent(message);
  counter_.CountSent(isCall, message.size());
  return true;
}

bool RoomClient::JoinLobby(const std::string& name, LobbyType type) {
  if ((state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) ||
      name.size() > limits_.MaxStringLength) {
    return false;
  }
  scratch_.clear();
  wire::Encode(scratch_, wire::JoinLobby{name, static_cast<std::uint8_t>(type)});
  if (!Send(scratch_, false)) return false;
  // OnFailure goes back to this state: a refused switch from one lobby to another lands in
  // JoinedLobby, not in ConnectedToMaster. It is set after Send, so a failed send changes nothing.
  stateBeforeRequest_ = state_;
  state_ = ClientState::JoiningLobby;
  Await("LobbyJoined");
  return true;
}

bool RoomClient::LeaveLobby() {
  if (state_ != ClientState::JoinedLobby) return false;
  scratch_.clear();
  wire::EncodeEmpty(scratch_, MessageKind::LeaveLobby);
  return Send(scratch_, false);
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  // MaxPlayers travels as one byte, hence the range 1 to 255; without the check 256 would be cast
  // to 0.
  if ((state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) || name.empty() ||
      name.size() > limits_.MaxStringLength || options.MaxPlayers < 1 || options.MaxPlayers > 255) {
    return false;
  }
  wire::CreateRoom m;
  m.Name = name;
  m.MaxPlayers = static_cast<std::uint8_t>(options.MaxPlayers);
  m.Visible = options.IsVisible;
  m.Open = options.IsOpen;
  // Decided by state_ because lobbyName_ and lobbyType_ keep their old values after the lobby is
  // left.
  m.LobbyName = state_ == ClientState::JoinedLobby ? lobbyName_ : std::string();
  m.LobbyType = state_ == ClientState::JoinedLobby ? lobbyType_ : 0;
  scratch_.clear();
  wire::Encode(scratch_, m);
  if (!Send(scratch_, false)) return false;
  stateBeforeRequest_ = state_;
  state_ = ClientState::Joining;
  Await("answer to CreateRoom");
  return true;
}

bool RoomClient::JoinRoom(const std::string& name) {
  if ((state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) ||
      name.size() > limits_.MaxStringLength) {
    return false;
  }
  scratch_.clear();
  wire::Encode(scratch_, wire::JoinRoom{name});
  if (!Send(scratch_, false)) return false;
  stateBeforeRequest_ = state_;
  state_ = ClientState::Joining;
  Await("answer to JoinRoom");
  return true;
}

// Neither changes state_ nor starts a deadline, so the client stays free to make other requests.
// OnRoomJoined checks no state, so a room may follow at any time.
bool RoomClient::QuickMatch(bool search) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) return false;
  scratch_.clear();
  wire::Encode(scratch_, wire::QuickMatch{search});
  return Send(scratch_, false);
}

// The room's data stays until RoomLeft arrives, and InRoom() holds in Leaving, so calls are still
// sent and delivered meanwhile.
bool RoomClient::LeaveRoom() {
  if (state_ != ClientState::Joined) return false;
  scratch_.clear();
  wire::EncodeEmpty(scratch_, MessageKind::LeaveRoom);
  if (!Send(scratch_, false)) return false;
  state_ = ClientState::Leaving;
  Await("RoomLeft");
  return true;
}

void RoomClient::SetNickName(const std::string& nickname) {
  if (nickname.size() > limits_.MaxStringLength || nickname == nickname_) {
    return;
  }
  nickname_ = nickname;
  for (auto& p : players_) {
    if (p.Actor == localActor_) p.Nickname = nickname;
  }
  // A name set before the Hello is sent needs no message of its own, since the Hello carries
  // nickname_.
  if (IsConnected()) {
    scratch_.clear();
    wire::Encode(scratch_, wire::SetNickname{nickname});
    Send(scratch_, false);
  }
}

bool RoomClient::SendCall(const std::string& name, CallTarget target, int targetActor, const CallArgs& args) {
  if (!InRoom() || name.empty() || name.size() > limits_.MaxStringLength || wire::CheckArgs(args, limits_)) {
    return false;
  }
  wire::Call m;
  m.Target = target;
  m.TargetActor = target == CallTarget::Actor ? targetActor : 0;
  m.Name = name;
  m.Args = args;
  scratch_.clear();
  wire::Encode(scratch_, m);
  // Arguments that each pass CheckArgs can still add up to too much, which shows only once the
  // call is encoded.
  if (scratch_.size() > limits_.MaxMessageBytes) return false;
  return Send(scratch_, true);
}

PlayerHandle RoomClient::Handle(const wire::PlayerEntry& entry) const {
  PlayerHandle h;
  h.ActorNumber = entry.Actor;
  h.NickName = entry.Nickname;
  h.IsLocal = entry.Actor == localActor_;
  h.IsMasterClient = entry.Actor == masterActor_;
  return h;
}

// The pointer goes into players_ and is void once that vector is changed; null when no such player
// is listed.
const wire::PlayerEntry* RoomClient::FindPlayer(int actor) const {
  for (const auto& p : players_) {
    if (p.Actor == actor) return &p;
  }
  return nullptr;
}

PlayerHandle RoomClient::LocalPlayer() const {
  if (const auto* p = FindPlayer(localActor_)) return Handle(*p);
  PlayerHandle h;
  h.NickName = nickname_;
  h.IsLocal = true;
  return h;
}

std::vector<PlayerHandle> RoomClient::OtherPlayers() const {
  std::vector<PlayerHandle> out;
  for (const auto& p : players_) {
    if (p.Actor != localActor_) out.push_back(Handle(p));
  }
  return out;
}

std::vector<PlayerHandle> RoomClient::PlayerList() const {
  std::vector<PlayerHandle> out;
  for (const auto& p : players_) out.push_back(Handle(p));
  return out;
}

PlayerHandle RoomClient::MasterClient() const {
  if (const auto* p = FindPlayer(masterActor_)) return Handle(*p);
  return PlayerHandle{};
}

void RoomClient::SetTrafficStatsEnabled(bool enabled) {
  counter_.SetEnabled(enabled, NowUs(), transport_->Link().ResentReliableCommands);
}

void RoomClient::ResetTrafficStats() { counter_.Reset(NowUs(), transport_->Link().ResentReliableCommands); }

TrafficStats RoomClient::GetTrafficStats() const { return counter_.Snapshot(NowUs(), transport_->Link()); }

void RoomClient::OnTransportConnected() {
  if (resuming_) {
    scratch_.clear();
    wire::Encode(scratch_, wire::Resume{wire::kProtocolVersion, gameVersion_, nickname_, session_.Token(),
                                        session_.ReceivedCount(), roomName_});
    // Goes past Send, which would treat this as a message to hold or refuse while resuming_ is
    // set.
    transport_->Send(scratch_.data(), scratch_.size());
    return;
  }
  // On a redirect's server state_ is left alone; OnWelcome accepts that Welcome because
  // FollowingRedirect() is true.
  if (!FollowingRedirect()) {
    state_ = ClientState::Authenticating;
    Await("Welcome");
  }
  scratch_.clear();
  wire::Encode(scratch_, wire::Hello{wire::kProtocolVersion, gameVersion_, nickname_});
  Send(scratch_, false);
}

// Leaves state_ to the caller. Both actor numbers become 0 and so equal, which is why
// IsMasterClient() also asks InRoom().
void RoomClient::LeaveRoomState() {
  session_.StopKeeping();
  roomName_.clear();
  roomMaxPlayers_ = 0;
  localActor_ = 0;
  masterActor_ = 0;
  players_.clear();
}

// The order matters: a session that can be resumed comes first, then a redirect that still has a
// step to take. Both return without the closing reports below, so state_ and the room are cleared
// only when neither applies.
void RoomClient::OnTransportDisconnected(std::uint32_t reason, bool wasConnected) {
  linkUp_ = false;
  session_.LinkLost();
  if (ResumesAfter(reason)) {
    LinkLostInRoom(wasConnected);
    return;
  }
  if (FollowingRedirect() && !goodbyeRequested_ && RedirectOnDisconnect()) return;
  redirect_ = RedirectState{};
  reply_.Stop();
  // A reason given by the server outranks the client's own: reason 7 during a give-up is reported
  // as ServerShutdown, not NoReply.
  if (givingUp_ && reason == 0) {
    lastCause_ = DisconnectCause::NoReply;
  } else if (reason != 0) {
    lastCause_ = CauseOf(reason);
  } else if (goodbyeRequested_) {
    lastCause_ = DisconnectCause::ClientDisconnect;
  } else {
    lastCause_ = wasConnected ? DisconnectCause::ConnectionLost : DisconnectCause::ConnectFailed;
  }
  // Taken before state_ changes, because InRoom() reads it. After Disconnect() or a lapsed
  // deadline state_ is already Disconnecting, so OnLeftRoom is not called then.
  const bool wasInRoom = InRoom();
  givingUp_ = false;
  state_ = ClientState::Disconnected;
  ClearRoomList();
  LeaveRoomState();
  if (wasInRoom) listener_->OnLeftRoom();
  listener_->OnDisconnected(lastCause_);
}

void RoomClient::OnTransportMessage(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    counter_.CountDropped();
    return;
  }
  const std::uint8_t kind = data[0];
  // Told the kind before decoding, so a message that then fails to decode has still been
  // registered with the session.
  session_.Received(kind);
  wire::ByteReader in(data + 1, size - 1);
  const bool isCall = kind == static_cast<std::uint8_t>(MessageKind::CallDelivered);
  // Created-or-joined sits in the first field of RoomJoined.
  const bool created = kind == static_cast<std::uint8_t>(MessageKind::RoomJoined) && size > 1 && data[1] == 1;
  // Must precede Handle, which moves the reader past the byte this looks at.
  const std::uint8_t operation = AnsweredOperation(kind, in, created);
  const std::int64_t start = NowUs();
  if (!Handle(kind, in)) {
    counter_.CountDropped();
    // Unknown kinds count here too, since Handle returns false for them. The limit is for an
    // unbroken run: after 15 bad messages one good one starts the count again.
    if (++malformedInARow_ >= kMalformedLimit) Disconnect();
    return;
  }
  malformedInARow_ = 0;
  // The session's own upkeep is not the game's traffic, as ENet's pings are not.
  if (kind == static_cast<std::uint8_t>(MessageKind::Acked)) return;
  counter_.CountReceived(isCall, operation != 0, size);
  const std::int64_t duration = NowUs() - start;
  if (operation != 0) {
    counter_.ResponseCallback(operation, duration);
  } else {
    counter_.EventCallback(kind, duration);
  }
}

}  // namespace mb
