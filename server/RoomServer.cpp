/*
 * Runs the rooms and lobbies: a client's message passes the rate limit in Receive, goes through
 * Dispatch to its handler, and the replies leave through SendTo and Transmit. A failed send only
 * notes the session in overflowed_; Receive, Lost and Tick close those sessions at their end, when
 * no loop over members is running. Changes to listed rooms are gathered as dirty names and sent to
 * the lobbies by Tick. Players meet only within their realm, which is one game version. With a
 * directory, creating a room or joining an unknown one posts a job, and the session waits for the
 * answer.
 */
#include "RoomServer.h"
#include "RoomServerState.h"

#include <algorithm>

namespace mb {

using wire::ErrorCode;
using wire::MessageKind;

namespace {

// A cap beside the one on bytes; SendRoomList starts a new message at whichever is reached first.
constexpr std::size_t kRoomsPerListMessage = 128;
// Kind, replace-all flag and count; then per room its name's length, the name and four bytes.
constexpr std::size_t kRoomListHeadBytes = 4;
constexpr std::size_t kRoomListEntryBytes = 6;
// RoomJoined without its players, beyond the room's name; and per player beyond the nickname.
constexpr std::size_t kRoomJoinedHeadBytes = 17;
constexpr std::size_t kPlayerEntryBytes = 6;

}  // namespace

RoomServer::RoomServer(const ServerConfig& config, ServerLog& log) : config_(config), log_(log) {}

RoomServer::~RoomServer() = default;

std::size_t RoomServer::RoomCount() const {
  std::size_t count = 0;
  for (const auto& [version, realm] : realms_) count += realm->Rooms.size();
  return count;
}

// Null for a session that has ended. Lists that outlive a call keep ids and come back through
// here, because a stored pointer could refer to an erased session.
RoomServer::Session* RoomServer::Find(SessionId id) {
  auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : it->second.get();
}

// Returns 0 when the server is full. The limit counts the entries of sessions_, so a session held
// after a drop takes up a place as well.
SessionId RoomServer::Open(IConnection& connection, std::uint32_t connectData, std::int64_t nowMs) {
  if (sessions_.size() >= static_cast<std::size_t>(config_.MaxCcu)) {
    log_.Info("refused").Field("reason", "server_full").Field("peer", connection.Describe());
    metrics_.Refused(Refusal::ServerFull);
    connection.Close(wire::DisconnectReason::ServerFull);
    return 0;
  }
  auto session = std::make_unique<Session>();
  session->Id = nextId_++;
  session->Connection = &connection;
  session->ConnectData = connectData;
  // A new session starts with a full budget, so the burst of requests after connecting is not
  // throttled.
  session->Tokens = config_.MessageBurst;
  session->LastRefillMs = nowMs;
  const SessionId id = session->Id;
  // nowMs_ only moves forward, even if a caller hands in a slightly older time.
  nowMs_ = std::max(nowMs_, nowMs);
  sessions_.emplace(id, std::move(session));
  ServerMetrics::Add(metrics_.Connections, 1);
  // The timeout is the same for everyone, so as long as the times passed in do not go back, the
  // deadlines stay sorted and Tick can stop at the first one not yet due.
  awaitingHello_.emplace_back(id, nowMs + config_.HelloTimeoutMs);
  log_.Debug("connected").Field("session", id).Field("peer", connection.Describe()).Field("host", connection.Host())
      .Field("thread", connection.Thread());
  return id;
}

void RoomServer::Receive(SessionId id, const std::uint8_t* data, std::size_t size, std::int64_t nowMs) {
  // The session may have been closed while this message was still on its way.
  Session* s = Find(id);
  if (!s) {
    return;
  }
  nowMs_ = std::max(nowMs_, nowMs);
  const std::uint8_t kind = size > 0 ? data[0] : 0;
  // Every message after the hello counts, whatever becomes of it, so that a resumed client
  // knows exactly which of its messages to send again.
  if (s->Welcomed && kind != KindByte(MessageKind::Ack)) ++s->Received;
  // Runs after the count above, so that a message dropped for its rate is still counted as
  // received.
  if (!AllowByRate(*s, nowMs)) {
    // AllowByRate may have closed the session.
  } else if (size == 0) {
    Strike(*s, kind, {ErrorCode::Malformed, "message kind"});
  } else if (size > config_.Limits.MaxMessageBytes) {
    Strike(*s, kind, {ErrorCode::MessageTooLarge, "message"});
  } else {
    // The reader starts behind the kind byte. The raw data goes along too, because OnCall forwards
    // the body without encoding it again.
    wire::ByteReader in(data + 1, size - 1);
    Dispatch(*s, kind, in, data, size);
  }
  // The handler may have ended the session, so s must not be used from here on.
  CloseOverflowed();
}

// A token bucket: a message costs one token, and time refills them up to the burst. At 50 messages
// per second, 100 ms bring back 5 tokens; Tokens is fractional, so shorter gaps count too. After a
// false return the session may be gone.
bool RoomServer::AllowByRate(Session& s, std::int64_t nowMs) {
  const double burst = config_.MessageBurst;
  if (nowMs > s.LastRefillMs) {
    s.Tokens = std::min(burst, s.Tokens + static_cast<double>(nowMs - s.LastRefillMs) * config_.MessagesPerSecond / 1000.0);
    s.LastRefillMs = nowMs;
    // Drops are forgiven only once the bucket is full again, so a client that hovers at the limit
    // keeps adding to its count until it pauses.
    if (s.Tokens >= burst) {
      s.RateDrops = 0;
      s.RateNotified = false;
    }
  }
  if (s.Tokens >= 1.0) {
    s.Tokens -= 1.0;
    return true;
  }
  // At 50 messages per second, the 51st drop closes the session.
  ++s.RateDrops;
  // Over the budget messages are dropped; a client that overshoots by more than a second's
  // worth is not slowing down and is closed.
  if (s.RateDrops > config_.MessagesPerSecond) {
    Close(s, wire::DisconnectReason::RateLimited);
  } else if (!s.RateNotified) {
    // One notice per overrun; answering every dropped message would add traffic just when there is
    // too much of it.
    s.RateNotified = true;
    Refuse(s, 0, ErrorCode::RateLimited, "over the message rate; messages are being dropped");
  }
  return false;
}

// Answers a request that was understood but cannot be met. It adds no strike, so being refused
// does not by itself bring a client closer to being closed.
void RoomServer::Refuse(Session& s, std::uint8_t kind, ErrorCode code, const std::string& message) {
  metrics_.Refused(code);
  Reply(s, wire::OperationFailed{kind, code, message});
}

// For messages that break the format. With MaxStrikes at 3 the fourth strike closes the session,
// so callers return at once and do not touch s again.
void RoomServer::Strike(Session& s, std::uint8_t kind, const wire::DecodeError& error) {
  ++s.Strikes;
  log_.Debug("refused_message")
      .Field("session", s.Id)
      .Field("kind", wire::MessageKindName(kind))
      .Field("error", wire::ErrorCodeName(error.Code))
      .Field("field", error.Field);
  Refuse(s, kind, error.Code, std::string(error.Field) + ": " + wire::ErrorCodeName(error.Code));
  if (s.Strikes > config_.MaxStrikes) {
    Close(s, wire::DisconnectReason::Malformed);
  }
}

void RoomServer::SendTo(Session& s, const wire::Bytes& message) {
  if (message.size() > config_.ServerMessageBytes()) {
    // Every message is built to fit; one that does not would be dropped by the transport.
    log_.Error("oversized_message").Field("session", s.Id).Field("kind", wire::MessageKindName(message[0]));
    // Leaves before Sent is raised, so a message that never goes out makes no gap in the count.
    return;
  }
  if (s.Welcomed) {
    // Counted and retained before the connection is looked at, so messages to a held session keep
    // their place in the sequence.
    ++s.Sent;
    if (s.Resumable) Retain(s, message);
  }
  Transmit(s, message);
}

// Only flags a failed send and closes nothing: callers are often looping over a room's members,
// and Close would erase from that list. The Overflowed flag keeps a session from being queued
// twice.
void RoomServer::Transmit(Session& s, const wire::Bytes& message) {
  if (!s.Connection) return;  // held after a drop: the retained copy goes out on its return
  if (!s.Connection->Send(message.data(), message.size()) && !s.Overflowed) {
    s.Overflowed = true;
    overflowed_.push_back(s.Id);
  }
}

void RoomServer::CloseOverflowed() {
  // Goes by index because closing one session tells its room, and those sends can fail and append
  // to overflowed_ during the loop.
  for (std::size_t i = 0; i < overflowed_.size(); ++i) {
    if (Session* s = Find(overflowed_[i])) {
      Close(*s, wire::DisconnectReason::Backlog);
    }
  }
  overflowed_.clear();
}

// Ends a session from the server's side; s is destroyed on return. A held session has no
// connection, so its end is neither logged nor counted here.
void RoomServer::Close(Session& s, wire::DisconnectReason reason) {
  IConnection* connection = s.Connection;
  if (connection) {
    log_.Info("closed")
        .Field("session", s.Id)
        .Field("reason", wire::DisconnectReasonName(reason))
        .Field("peer", connection->Describe());
    metrics_.Closed(reason);
  }
  // Runs before the link is closed, so a Lost for the same id finds no session and does nothing.
  Forget(s);
  if (connection) connection->Close(reason);
}

// The link went away by itself. The session is kept for a return if CanHold allows it, otherwise
// it leaves its room and lobby like a closed one.
void RoomServer::Lost(SessionId id) {
  if (Session* s = Find(id)) {
    log_.Info("disconnected").Field("session", id).Field("peer", s->Connection->Describe());
    if (CanHold(*s)) {
      Hold(*s);
    } else {
      Forget(*s);
    }
  }
  CloseOverflowed();
}

// Undoes everything a session takes part in and then destroys it. The room and the lobby must be
// left before InRealm is cleared, since ExitRoom and ExitLobby both reach their realm through it.
void RoomServer::Forget(Session& s) {
  if (!s.Token.empty()) {
    tokens_.erase(s.Token);
    Retire(s.Token, "the session has ended");
  }
  if (s.Searching) StopSearch(s);
  if (s.InRoom) ExitRoom(s);
  if (s.InLobby) ExitLobby(s);
  if (s.InRealm) {
    --s.InRealm->Sessions;
    // A copy, because the realm that owns this string may be erased by the call below.
    const std::string version = s.InRealm->Version;
    s.InRealm = nullptr;
    DropIfUnused(version);
  }
  ServerMetrics::Add(metrics_.Connections, -1);
  if (s.Welcomed) ServerMetrics::Add(metrics_.Players, -1);
  sessions_.erase(s.Id);
}

void RoomServer::CloseAll(wire::DisconnectReason reason) {
  // Every connection hears the close first, so nobody is told of the others leaving: the
  // server going away is the one thing that happened.
  stopping_ = true;
  // The ids are copied first, since Forget erases from sessions_, which would upset a loop over
  // it.
  std::vector<SessionId> ids;
  for (const auto& [id, session] : sessions_) {
    ids.push_back(id);
    // A held session has no link to close, but its id is already noted, so it is forgotten below
    // with the others.
    if (!session->Connection) continue;
    log_.Info("closed")
        .Field("session", id)
        .Field("reason", wire::DisconnectReasonName(reason))
        .Field("peer", session->Connection->Describe());
    metrics_.Closed(reason);
    session->Connection->Close(reason);
  }
  for (SessionId id : ids) {
    if (Session* s = Find(id)) Forget(*s);
  }
}

// The order matters: directory answers are applied before the lobbies are flushed, so what they
// mark dirty goes out in the same tick, and CloseOverflowed comes last to catch sends that failed
// in the flush.
void RoomServer::Tick(std::int64_t nowMs) {
  nowMs_ = std::max(nowMs_, nowMs);
  ExpireHeld(nowMs);
  std::size_t done = 0;
  // With a timeout of 5000 ms, a session opened at 1000 is closed by the first tick at or after
  // 6000. Entries whose session is welcomed or gone are simply passed over.
  while (done < awaitingHello_.size() && awaitingHello_[done].second <= nowMs) {
    Session* s = Find(awaitingHello_[done].first);
    if (s && !s->Welcomed) Close(*s, wire::DisconnectReason::HelloTimeout);
    ++done;
  }
  awaitingHello_.erase(awaitingHello_.begin(), awaitingHello_.begin() + static_cast<std::ptrdiff_t>(done));
  // Welcomed sessions leave the list early so it stays short under load.
  if (awaitingHello_.size() > 64) {
    awaitingHello_.erase(std::remove_if(awaitingHello_.begin(), awaitingHello_.end(),
                                        [&](const auto& entry) {
                                          const Session* s = Find(entry.first);
                                          return !s || s->Welcomed;
                                        }),
                         awaitingHello_.end());
  }
  ApplyDirectory();
  FlushLobbies();
  CloseOverflowed();
}

// Hands the message to its handler, which may close the session, so s counts as gone when this
// returns. A kind that clients may not send is a strike.
void RoomServer::Dispatch(Session& s, std::uint8_t kind, wire::ByteReader& in, const std::uint8_t* data,
                          std::size_t size) {
  if (!s.Welcomed && kind != KindByte(MessageKind::Hello) && kind != KindByte(MessageKind::Resume)) {
    // A request that comes too early is refused, not held against the client; the hello
    // deadline and the rate limit bound how many there can be.
    Refuse(s, kind, ErrorCode::NotReady, "say hello first");
    return;
  }
  switch (static_cast<MessageKind>(kind)) {
    case MessageKind::Hello: OnHello(s, in); return;
    case MessageKind::JoinLobby: OnJoinLobby(s, in); return;
    case MessageKind::LeaveLobby: OnLeaveLobby(s, in); return;
    case MessageKind::CreateRoom: OnCreateRoom(s, in); return;
    case MessageKind::JoinRoom: OnJoinRoom(s, in); return;
    case MessageKind::LeaveRoom: OnLeaveRoom(s, in); return;
    case MessageKind::SetNickname: OnSetNickname(s, in); return;
    case MessageKind::Call: OnCall(s, in, data, size); return;
    case MessageKind::QuickMatch: OnQuickMatch(s, in); return;
    case MessageKind::Resume: OnResume(s, in); return;
    case MessageKind::Ack: OnAck(s, in); return;
    default: Strike(s, kind, {ErrorCode::Malformed, "message kind"}); return;
  }
}

// False means the client has been answered or closed already, and the caller must just return. The
// protocol is read and compared before anything else, so the rest of a message from a different
// protocol is not interpreted.
bool RoomServer::AcceptHead(Session& s, std::uint8_t kind, wire::ByteReader& in, std::uint16_t& protocol) {
  if (s.Welcomed) {
    Refuse(s, kind, ErrorCode::InvalidArgument, "already welcomed");
    return false;
  }
  if (!in.U16(protocol, "protocol")) {
    Strike(s, kind, in.Error());
    return false;
  }
  if (protocol != wire::kProtocolVersion) {
    Close(s, wire::DisconnectReason::ProtocolMismatch);
    return false;
  }
  return true;
}

// The version in the message must hash to the number the client gave when it connected; an empty
// version is refused whatever its hash.
bool RoomServer::AcceptVersion(Session& s, const std::string& version) {
  if (version.empty() || wire::GameVersionHash(version.data(), version.size()) != s.ConnectData) {
    Close(s, wire::DisconnectReason::VersionMismatch);
    return false;
  }
  return true;
}

void RoomServer::OnHello(Session& s, wire::ByteReader& in) {
  const std::uint8_t kind = KindByte(MessageKind::Hello);
  wire::Hello m;
  if (!AcceptHead(s, kind, in, m.Protocol)) return;
  if (!(in.Str(m.GameVersion, wire::kMaxGameVersionLength, "game version") &&
        in.Str(m.Nickname, config_.Limits.MaxStringLength, "nickname") && in.End())) {
    Strike(s, kind, in.Error());
    return;
  }
  if (!AcceptVersion(s, m.GameVersion)) return;
  // Reached only after the checks, so a refused hello leaves no realm behind. The slot starts null
  // and is filled by the first session of that version.
  auto& realm = realms_[m.GameVersion];
  if (!realm) {
    realm = std::make_unique<Realm>();
    realm->Version = m.GameVersion;
  }
  // This count keeps the realm alive, and with it the InRealm pointer; Forget takes it back.
  ++realm->Sessions;
  s.InRealm = realm.get();
  s.Welcomed = true;
  ServerMetrics::Add(metrics_.Players, 1);
  ServerMetrics::Count(metrics_.PlayersWelcomed);
  s.Nickname = std::move(m.Nickname);
  wire::Welcome w;
  w.MaxMessageBytes = static_cast<std::uint32_t>(config_.Limits.MaxMessageBytes);
  w.MaxStringLength = static_cast<std::uint16_t>(config_.Limits.MaxStringLength);
  w.MaxArrayLength = static_cast<std::uint16_t>(config_.Limits.MaxArrayLength);
  w.MaxArguments = static_cast<std::uint8_t>(config_.Limits.MaxArguments);
  w.MessagesPerSecond = config_.MessagesPerSecond;
  w.MessageBurst = config_.MessageBurst;
  // Welcomed is already true, so SendTo would count this message; the welcome goes out uncounted
  // instead.
  ReplyUncounted(s, w);
  IssueToken(s);
  log_.Info("welcomed")
      .Field("session", s.Id)
      .Field("version", s.InRealm->Version)
      .Field("nickname", s.Nickname)
      .Field("peer", s.Connection->Describe());
}

void RoomServer::OnJoinLobby(Session& s, wire::ByteReader& in) {
  const std::uint8_t kind = KindByte(MessageKind::JoinLobby);
  wire::JoinLobby m;
  if (!wire::Decode(in, m, config_.Limits)) {
    Strike(s, kind, in.Error());
    return;
  }
  if (s.InRoom) {
    Refuse(s, kind, ErrorCode::AlreadyInRoom, "leave the room before joining a lobby");
    return;
  }
  // Being in a lobby already is no error: EnterLobby leaves that one first, and joining the same
  // lobby again brings a fresh full list.
  EnterLobby(s, LobbyKey{m.Name, m.Type});
}

void RoomServer::OnLeaveLobby(Session& s, wire::ByteReader& in) {
  const std::uint8_t kind = KindByte(MessageKind::LeaveLobby);
  // The message has no body, so any byte after the kind is malformed.
  if (!in.End()) {
    Strike(s, kind, in.Error());
    return;
  }
  if (!s.InLobby) {
    Refuse(s, kind, ErrorCode::InvalidArgument, "not in a lobby");
    return;
  }
  ExitLobby(s);
  s.ReturnToLobby = false;
  ReplyEmpty(s, MessageKind::LobbyLeft);
}

// Checks what can be decided here and then either creates the room at once or has the name claimed
// first. No room exists while the claim is pending.
void RoomServer::OnCreateRoom(Session& s, wire::ByteReader& in) {
  const std::uint8_t kind = KindByte(MessageKind::CreateRoom);
  wire::CreateRoom m;
  if (!wire::Decode(in, m, config_.Limits)) {
    Strike(s, kind, in.Error());
    return;
  }
  // A session has one Pending state and one PendingCreate, so a second request must not overwrite
  // the first while it waits.
  if (Pending(s, kind)) return;
  if (s.InRoom) {
    Refuse(s, kind, ErrorCode::AlreadyInRoom, "already in room '" + s.InRoom->Name + "'");
    return;
  }
  if (m.Name.empty()) {
    Refuse(s, kind, ErrorCode::InvalidArgument, "a room needs a name");
    return;
  }
  if (m.MaxPlayers < 1 || m.MaxPlayers > config_.MaxRoomPlayers) {
    Refuse(s, kind, ErrorCode::InvalidArgument,
           "max players must be 1 to " + std::to_string(config_.MaxRoomPlayers));
    return;
  }
  Realm& realm = *s.InRealm;
  // Covers this server's rooms and those of other instances known so far; a name taken elsewhere
  // since then is caught by the claim.
  if (realm.Rooms.count(m.Name) || FindRemote(realm.Version, m.Name)) {
    Refuse(s, kind, ErrorCode::RoomExists, "a room named '" + m.Name + "' already exists");
    return;
  }
  if (!directory_) {
    CreateHere(s, m);
    return;
  }
  // The name must be free on every instance: the directory claims it first.
  DirectoryJob claim;
  claim.What = DirectoryJob::Kind::Claim;
  claim.Session = s.Id;
  // Players is 1 for the creator, who enters once the claim is granted. The record copies from m,
  // so it has to be built before m is moved into PendingCreate.
  claim.Room = RoomRecord{realm.Version, m.Name, m.LobbyName, m.LobbyType, 1, m.MaxPlayers, m.Open, m.Visible, {}};
  s.Pending = Session::Waiting::Create;
  s.PendingCreate = std::move(m);
  directory_->Post(std::move(claim));
}

// The name must be free in the realm, since emplace would not replace an existing room. The new
// room has no members; the caller brings one in, because it is ExitRoom that removes a room once
// it is empty.
RoomServer::Room& RoomServer::AddRoom(Realm& realm, const std::string& name, std::uint8_t maxPlayers, bool visible,
                                      bool open, const LobbyKey& lobbyKey) {
  auto room = std::make_unique<Room>();
  room->Name = name;
  room->MaxPlayers = maxPlayers;
  room->Visible = visible;
  room->Open = open;
  room->Lobby = lobbyKey;
  Room& ref = *room;
  realm.Rooms.emplace(name, std::move(room));
  ServerMetrics::Add(metrics_.Rooms, 1);
  ServerMetrics::Count(metrics_.RoomsCreated);
  Lobby& lobby = LobbyOf(realm, ref.Lobby);
  lobby.Rooms.push_back(&ref);
  if (ref.Visible) {
    // Listed and Unlisted together count the lobby's visible rooms. With a limit of 500, the 501st
    // visible room waits unlisted until Unlist frees a place; an invisible room is in neither
    // count.
    ref.Listed = lobby.Listed < config_.ListedRoomsPerLobby();
    ++(ref.Listed ? lobby.Listed : lobby.Unlisted);
  }
  log_.Info("room_created")
      .Field("room", ref.Name)
      .Field("version", realm.Version)
      .Field("lobby", ref.Lobby.first)
      .Field("max_players", ref.MaxPlayers);
  return ref;
}

void RoomServer::CreateHere(Session& s, const wire::CreateRoom& m) {
  Room& room = AddRoom(*s.InRealm, m.Name, m.MaxPlayers, m.Visible, m.Open, LobbyKey{m.LobbyName, m.LobbyType});
  // The first to enter stands at the front of Members and is therefore the master.
  EnterRoom(s, room, true);
}

// Looks for the room in three places, the cheapest first: this server, the known rooms of other
// instances, which give a redirect, and last the directory, whose answer comes later.
void RoomServer::OnJoinRoom(Session& s, wire::ByteReader& in) {
  const std::uint8_t kind = KindByte(MessageKind::JoinRoom);
  wire::JoinRoom m;
  if (!wire::Decode(in, m, config_.Limits)) {
    Strike(s, kind, in.Error());
    return;
  }
  if (Pending(s, kind)) return;
  if (s.InRoom) {
    Refuse(s, kind, ErrorCode::AlreadyInRoom, "already in room '" + s.InRoom->Name + "'");
    return;
  }
  auto it = s.InRealm->Rooms.find(m.Name);
  if (it != s.InRealm->Rooms.end()) {
    JoinHere(s, *it->second);
    return;
  }
  if (!directory_) {
    Refuse(s, kind, ErrorCode::RoomNotFound, "no room named '" + m.Name + "'");
    return;
  }
  if (const RoomRecord* remote = FindRemote(s.InRealm->Version, m.Name)) {
    SendRedirect(s, kind, m.Name, remote->Address);
    return;
  }
  // Perhaps made elsewhere since the last look at the lists: ask the directory.
  DirectoryJob lookup;
  lookup.What = DirectoryJob::Kind::Lookup;
  lookup.Session = s.Id;
  lookup.Room.Version = s.InRealm->Version;
  lookup.Room.Name = m.Name;
  s.Pending = Session::Waiting::Join;
  directory_->Post(std::move(lookup));
}

void RoomServer::JoinHere(Session& s, Room& room) {
  const std::uint8_t kind = KindByte(MessageKind::JoinRoom);
  const std::string& name = room.Name;
  if (!room.Open) {
    Refuse(s, kind, ErrorCode::RoomClosed, "room '" + name + "' is closed");
    return;
  }
  if (room.Members.size() >= room.MaxPlayers) {
    Refuse(s, kind, ErrorCode::RoomFull, "room '" + name + "' is full");
    return;
  }
  EnterRoom(s, room, false);
}

void RoomServer::OnLeaveRoom(Session& s, wire::ByteReader& in) {
  const std::uint8_t kind = KindByte(MessageKind::LeaveRoom);
  if (!in.End()) {
    Strike(s, kind, in.Error());
    return;
  }
  if (!s.InRoom) {
    Refuse(s, kind, ErrorCode::NotInRoom, "not in a room");
    return;
  }
  LeaveRoom(s);
}

// Leaves at the player's own request. RoomLeft is sent before the lobby is entered again, so the
// client sees the two steps in order. Forget calls ExitRoom directly, which keeps an ending
// session out of the lobby.
void RoomServer::LeaveRoom(Session& s) {
  ExitRoom(s);
  ReplyEmpty(s, MessageKind::RoomLeft);
  if (s.ReturnToLobby) {
    s.ReturnToLobby = false;
    EnterLobby(s, s.HomeLobby);
  }
}

void RoomServer::OnSetNickname(Session& s, wire::ByteReader& in) {
  wire::SetNickname m;
  if (!wire::Decode(in, m, config_.Limits)) {
    Strike(s, KindByte(MessageKind::SetNickname), in.Error());
    return;
  }
  s.Nickname = std::move(m.Nickname);
  if (s.InRoom) {
    out_.clear();
    wire::Encode(out_, wire::NicknameChanged{wire::PlayerEntry{s.Actor, s.Nickname}});
    for (auto& [actor, member] : s.InRoom->Members) {
      // The sender gets no echo. The message is encoded once and the same bytes go to every other
      // member.
      if (member != &s) SendTo(*member, out_);
    }
  }
}

void RoomServer::OnCall(Session& s, wire::ByteReader& in, const std::uint8_t* data, std::size_t size) {
  const std::uint8_t kind = KindByte(MessageKind::Call);
  wire::CallTarget target = wire::CallTarget::Others;
  std::int32_t targetActor = 0;
  if (!wire::DecodeCallHead(in, target, targetActor)) {
    Strike(s, kind, in.Error());
    return;
  }
  // Position() counts from behind the kind byte, hence the 1: after a head of five bytes the body
  // starts at data[6].
  const std::size_t bodyStart = 1 + in.Position();
  if (!wire::ScanCallBody(in, config_.Limits)) {
    Strike(s, kind, in.Error());
    return;
  }
  // Comes after the format checks, so a malformed call is a strike even outside a room.
  if (!s.InRoom) {
    Refuse(s, kind, ErrorCode::NotInRoom, "calls need a room");
    return;
  }
  // The body was checked above and travels on as it came, behind the sender's actor number.
  out_.clear();
  out_.push_back(KindByte(MessageKind::CallDelivered));
  wire::ByteWriter w(out_);
  // The number is taken from the session, not from the message, so a client cannot call in another
  // player's name.
  w.I32(s.Actor);
  w.Bytes(data + bodyStart, size - bodyStart);
  Room& room = *s.InRoom;
  if (target == wire::CallTarget::Actor) {
    for (auto& [actor, member] : room.Members) {
      // The sender is not left out, so a player may address itself.
      if (actor == targetActor) {
        SendTo(*member, out_);
        ServerMetrics::Count(metrics_.CallsRelayed);
        return;
      }
    }
    // The player may have left a moment ago, so this is a refusal and not a strike.
    Refuse(s, kind, ErrorCode::UnknownActor, "no actor " + std::to_string(targetActor) + " in the room");
    return;
  }
  const bool toSender = target == wire::CallTarget::All;
  for (auto& [actor, member] : room.Members) {
    if (member != &s || toSender) SendTo(*member, out_);
  }
  // Counts the call once, however many members received it.
  ServerMetrics::Count(metrics_.CallsRelayed);
}

// Creates the lobby when it does not exist yet; DropIfUnused removes it when the last member and
// the last room are gone.
RoomServer::Lobby& RoomServer::LobbyOf(Realm& realm, const LobbyKey& key) { return realm.Lobbies[key]; }

void RoomServer::DropIfUnused(Realm& realm, const LobbyKey& key) {
  auto it = realm.Lobbies.find(key);
  if (it != realm.Lobbies.end() && it->second.Members.empty() && it->second.Rooms.empty()) {
    realm.Lobbies.erase(it);
  }
}

void RoomServer::DropIfUnused(const std::string& version) {
  auto it = realms_.find(version);
  if (it != realms_.end() && it->second->Sessions == 0 && it->second->Rooms.empty()) {
    realms_.erase(it);
  }
}

void RoomServer::EnterLobby(Session& s, const LobbyKey& key) {
  if (s.InLobby) ExitLobby(s);
  Realm& realm = *s.InRealm;
  // Looked up only after the old lobby was left, because ExitLobby may erase the very entry this
  // refers to when both keys are the same.
  Lobby& lobby = LobbyOf(realm, key);
  lobby.Members.insert(&s);
  s.InLobby = true;
  s.Lobby = key;
  Reply(s, wire::LobbyJoined{key.first, key.second});
  std::vector<std::string> names;
  for (const Room* room : lobby.Rooms) {
    if (room->Listed) names.push_back(room->Name);
  }
  if (auto remote = remoteRooms_.find(realm.Version); remote != remoteRooms_.end()) {
    for (const auto& [name, room] : remote->second) {
      // A room of this server wins over a remote one of the same name, which keeps the name from
      // appearing twice.
      if (room.LobbyName == key.first && room.LobbyType == key.second && !realm.Rooms.count(name)) {
        names.push_back(name);
      }
    }
  }
  // Sent even when there are no names: an empty list with the replace flag clears what the client
  // showed before.
  SendRoomList(realm, key, {&s}, true, names);
  log_.Debug("lobby_joined").Field("session", s.Id).Field("lobby", key.first).Field("type", key.second);
}

// Tells the client nothing; callers that owe a reply send it themselves. The lobby may be erased
// here if this was its last use.
void RoomServer::ExitLobby(Session& s) {
  Realm& realm = *s.InRealm;
  auto it = realm.Lobbies.find(s.Lobby);
  if (it != realm.Lobbies.end()) it->second.Members.erase(&s);
  s.InLobby = false;
  DropIfUnused(realm, s.Lobby);
}

// Moves a session into a room that the caller has checked for space. The joiner hears RoomJoined
// first, then any players that did not fit into it, and only after that do the others hear of the
// joiner.
void RoomServer::EnterRoom(Session& s, Room& room, bool created) {
  if (s.Searching) StopSearch(s);
  if (s.InLobby) {
    // The lobby is remembered here so that LeaveRoom can put the player back into it.
    s.ReturnToLobby = true;
    s.HomeLobby = s.Lobby;
    ExitLobby(s);
  } else {
    s.ReturnToLobby = false;
  }
  s.InRoom = &room;
  // Numbers only go up within a room, so one that belonged to a departed player is not given to a
  // newcomer.
  s.Actor = room.NextActor++;
  // Appending keeps Members in order of arrival, which is what makes the front one the master.
  room.Members.emplace_back(s.Actor, &s);
  // Comes before the first reply about the room, since SendTo keeps copies only while the session
  // is Resumable.
  StartRetaining(s);

  wire::RoomJoined joined;
  joined.Created = created;
  joined.Name = room.Name;
  joined.MaxPlayers = room.MaxPlayers;
  joined.Visible = room.Visible;
  joined.Open = room.Open;
  joined.LocalActor = s.Actor;
  joined.MasterActor = room.Members.front().first;
  // The players that fit in one message, the joiner always among them; the others follow as
  // PlayerEntered.
  std::size_t bytes = kRoomJoinedHeadBytes + room.Name.size() + kPlayerEntryBytes + s.Nickname.size();
  std::vector<const std::pair<int, Session*>*> later;
  for (const auto& member : room.Members) {
    if (member.second == &s) continue;
    // With a room name of 5 bytes and nicknames of 4, the start is 17 + 5 + 6 + 4 = 32 and another
    // player adds 10, so a limit of 1200 has space for 116 others. The sum is not taken back, so
    // everyone after the first who does not fit is sent separately too.
    bytes += kPlayerEntryBytes + member.second->Nickname.size();
    if (bytes > config_.ServerMessageBytes()) {
      later.push_back(&member);
    } else {
      joined.Players.push_back({member.first, member.second->Nickname});
    }
  }
  joined.Players.push_back({s.Actor, s.Nickname});
  Reply(s, joined);
  for (const auto* member : later) Reply(s, wire::PlayerEntered{wire::PlayerEntry{member->first, member->second->Nickname}});

  out_.clear();
  wire::Encode(out_, wire::PlayerEntered{wire::PlayerEntry{s.Actor, s.Nickname}});
  for (auto& [actor, member] : room.Members) {
    if (member != &s) SendTo(*member, out_);
  }
  // The player count changed, so both this server's lobby list and the directory have to learn of
  // it.
  MarkDirty(*s.InRealm, room);
  Publish(*s.InRealm, room);
  log_.Debug("room_joined").Field("session", s.Id).Field("room", room.Name).Field("actor", s.Actor);
}

// Takes the session out and tells those who stay, but sends nothing to the one leaving. The room
// may be destroyed on return.
void RoomServer::ExitRoom(Session& s) {
  Room& room = *s.InRoom;
  Realm& realm = *s.InRealm;
  auto it = std::find_if(room.Members.begin(), room.Members.end(), [&](const auto& m) { return m.second == &s; });
  // Must be read before the erase, after which the front is already the successor.
  const bool wasMaster = it == room.Members.begin();
  const int actor = s.Actor;
  if (it != room.Members.end()) room.Members.erase(it);
  s.InRoom = nullptr;
  s.Actor = 0;
  StopRetaining(s);
  log_.Debug("room_left").Field("session", s.Id).Field("room", room.Name).Field("actor", actor);

  if (room.Members.empty()) {
    // Destroys the room, so nothing below may run.
    RemoveRoom(realm, room);
    return;
  }
  // At shutdown every link is already closed: nobody is left to tell.
  if (stopping_) return;
  out_.clear();
  wire::Encode(out_, wire::PlayerLeft{actor});
  for (auto& [other, member] : room.Members) SendTo(*member, out_);
  // The member who has been there longest takes over. If 1 leaves a room of 1, 2 and 4, the others
  // hear PlayerLeft for 1 and then MasterChanged to 2.
  if (wasMaster) {
    out_.clear();
    wire::Encode(out_, wire::MasterChanged{room.Members.front().first});
    for (auto& [other, member] : room.Members) SendTo(*member, out_);
  }
  MarkDirty(realm, room);
  Publish(realm, room);
}

void RoomServer::RemoveRoom(Realm& realm, Room& room) {
  // Has to come before Unlist, which clears Listed and would make this do nothing. By the time of
  // the flush the room no longer exists, so its name goes out as removed.
  MarkDirty(realm, room);
  if (directory_) {
    DirectoryJob release;
    release.What = DirectoryJob::Kind::Release;
    release.Room.Version = realm.Version;
    release.Room.Name = room.Name;
    directory_->Post(std::move(release));
  }
  // A copy, because the key is still needed after the room is erased.
  const LobbyKey key = room.Lobby;
  auto lobby = realm.Lobbies.find(key);
  if (lobby != realm.Lobbies.end()) Unlist(realm, lobby->second, room);
  log_.Info("room_removed").Field("room", room.Name).Field("version", realm.Version);
  ServerMetrics::Add(metrics_.Rooms, -1);
  realm.Rooms.erase(room.Name);
  DropIfUnused(realm, key);
}

// Takes the room out of its lobby and keeps the two counts right. In a lobby limited to two with
// A, B and C, removing A lists C and leaves Listed at 2 and Unlisted at 0.
void RoomServer::Unlist(Realm& realm, Lobby& lobby, Room& room) {
  auto& rooms = lobby.Rooms;
  rooms.erase(std::remove(rooms.begin(), rooms.end(), &room), rooms.end());
  if (!room.Visible) return;
  if (!room.Listed) {
    --lobby.Unlisted;
    return;
  }
  --lobby.Listed;
  room.Listed = false;
  if (lobby.Unlisted == 0) return;
  // The oldest waiting room takes the free place.
  for (Room* next : rooms) {
    // Rooms are appended as they are created, so the first unlisted one found is the oldest.
    if (next->Visible && !next->Listed) {
      next->Listed = true;
      --lobby.Unlisted;
      ++lobby.Listed;
      // Works only after Listed is set, since MarkDirty ignores unlisted rooms.
      MarkDirty(realm, *next);
      return;
    }
  }
}

void RoomServer::MarkDirty(Realm& realm, Room& room) {
  // Clients were not told of an unlisted room, so its changes are no news to them.
  if (room.Listed) MarkDirtyName(realm, room.Lobby, room.Name);
}

void RoomServer::MarkDirtyName(Realm& realm, const LobbyKey& key, const std::string& name) {
  auto lobby = realm.Lobbies.find(key);
  // With nobody in the lobby there is no one to update, and whoever joins later gets the full
  // list.
  if (lobby == realm.Lobbies.end() || lobby->second.Members.empty()) return;
  // Only the name is stored, and its state is read when the list is sent. Three players entering
  // one room between two ticks thus become a single entry with the final count.
  if (lobby->second.DirtySet.insert(name).second) {
    if (lobby->second.Dirty.empty()) dirtyLobbies_.emplace_back(realm.Version, key);
    lobby->second.Dirty.push_back(name);
  }
}

void RoomServer::FlushLobbies() {
  std::vector<std::pair<std::string, LobbyKey>> pending;
  // Swapped out first, so names marked from here on wait for the next flush.
  pending.swap(dirtyLobbies_);
  for (const auto& [version, key] : pending) {
    // Looked up by name because the realm or the lobby may have been dropped since it was marked.
    auto realm = realms_.find(version);
    if (realm == realms_.end()) continue;
    auto lobby = realm->second->Lobbies.find(key);
    if (lobby == realm->second->Lobbies.end()) continue;
    std::vector<std::string> names;
    names.swap(lobby->second.Dirty);
    lobby->second.DirtySet.clear();
    std::vector<Session*> members(lobby->second.Members.begin(), lobby->second.Members.end());
    SendRoomList(*realm->second, key, members, false, names);
  }
}

// Sends the present state of the named rooms in as many messages as needed. With names of 10 bytes
// an entry takes 16, so a limit of 1200 fits 74 of them, and 200 names go out as 74, 74 and 52.
void RoomServer::SendRoomList(Realm& realm, const LobbyKey& key, const std::vector<Session*>& to, bool replaceAll,
                              const std::vector<std::string>& names) {
  std::size_t next = 0;
  do {
    wire::RoomListUpdate update;
    // Only the first message replaces the client's list; the flag on a later one would wipe out
    // the entries just sent.
    update.ReplaceAll = replaceAll && next == 0;
    std::size_t bytes = kRoomListHeadBytes;
    for (; next < names.size() && update.Rooms.size() < kRoomsPerListMessage; ++next) {
      bytes += kRoomListEntryBytes + names[next].size();
      // A message takes at least one entry whatever its size, otherwise next would not move and
      // the loop would not end. After a break the same name opens the next message.
      if (bytes > config_.ServerMessageBytes() && !update.Rooms.empty()) break;
      wire::RoomListEntry entry;
      entry.Name = names[next];
      auto it = realm.Rooms.find(entry.Name);
      // A name counts as present only if the room is still listed in this very lobby.
      if (it != realm.Rooms.end() && it->second->Lobby == key && it->second->Listed) {
        entry.PlayerCount = static_cast<std::uint8_t>(it->second->Members.size());
        entry.MaxPlayers = it->second->MaxPlayers;
        entry.Open = it->second->Open;
      } else if (const RoomRecord* remote = FindRemote(realm.Version, entry.Name);
                 it == realm.Rooms.end() && remote && remote->LobbyName == key.first && remote->LobbyType == key.second) {
        entry.PlayerCount = static_cast<std::uint8_t>(remote->Players);
        entry.MaxPlayers = static_cast<std::uint8_t>(remote->MaxPlayers);
        entry.Open = remote->Open;
      } else {
        // Neither a listed room here nor a known one elsewhere, so the client is told to take the
        // name off its list.
        entry.Removed = true;
      }
      update.Rooms.push_back(std::move(entry));
    }
    out_.clear();
    wire::Encode(out_, update);
    for (Session* s : to) SendTo(*s, out_);
  } while (next < names.size());
}

}  // namespace mb
