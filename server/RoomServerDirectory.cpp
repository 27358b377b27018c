// The room logic's side of the shared directory: creates and joins that wait for its answer,
// the other instances' rooms in every lobby's list, and the Redirect to the instance holding
// a room.

#include "RoomServer.h"
#include "RoomServerState.h"

namespace mb {

using wire::ErrorCode;
using wire::MessageKind;
using Result = DirectoryResult::Kind;

// Keeps the raw pointer without taking ownership, so the channel must outlive its use here. While
// directory_ is null, Publish and ApplyDirectory return at once. instanceId also becomes the
// prefix of every quick match ticket, which is how OnPaired tells its own players from those of
// other instances.
void RoomServer::UseDirectory(DirectoryChannel* channel, std::string instanceId, std::string publicAddress) {
  directory_ = channel;
  instanceId_ = std::move(instanceId);
  publicAddress_ = std::move(publicAddress);
}

// A session waits for one answer at a time.
bool RoomServer::Pending(Session& s, std::uint8_t kind) {
  // True means the refusal has already been sent, so the caller only has to return.
  if (s.Pending == Session::Waiting::None) return false;
  Refuse(s, kind, ErrorCode::NotReady, "the previous room request is still being answered");
  return true;
}

RoomRecord RoomServer::Record(const Realm& realm, const Room& room) const {
  // The player count is read from Members at this moment: a record made before a join or leave
  // still carries the old number.
  return RoomRecord{realm.Version, room.Name, room.Lobby.first, room.Lobby.second,
                    static_cast<int>(room.Members.size()), room.MaxPlayers, room.Open, room.Visible, {}};
}

void RoomServer::Publish(const Realm& realm, const Room& room) {
  if (!directory_) return;
  DirectoryJob update;
  update.What = DirectoryJob::Kind::Update;
  update.Room = Record(realm, room);
  directory_->Post(std::move(update));
}

void RoomServer::SendRedirect(Session& s, std::uint8_t operation, const std::string& room, const std::string& address) {
  ServerMetrics::Count(metrics_.Redirects);
  log_.Info("redirected").Field("session", s.Id).Field("room", room).Field("to", address);
  Reply(s, wire::Redirect{operation, room, address});
}

void RoomServer::ApplyDirectory() {
  if (!directory_) return;
  directory_->TakeResults(results_);
  for (const DirectoryResult& r : results_) {
    switch (r.What) {
      case Result::Claimed: OnClaimed(r, true); break;
      case Result::Taken: OnClaimed(r, false); break;
      case Result::Located: OnLocated(r, true); break;
      case Result::NotFound: OnLocated(r, false); break;
      case Result::Paired: OnPaired(r); break;
      case Result::Queued: break;
      case Result::SearchLocal: OnSearchLocal(r); break;
      case Result::Matched: OnMatched(r); break;
      case Result::Rooms: OnRemoteRooms(r); break;
      case Result::Health: OnDirectoryHealth(r.Up); break;
      case Result::Lost: OnNameLost(r); break;
    }
  }
  results_.clear();
}

void RoomServer::OnClaimed(const DirectoryResult& r, bool claimed) {
  Session* s = Find(r.Session);
  // The name is compared too, so a late answer for "a" cannot complete a create of "b" that the
  // same session is waiting on.
  const bool waiting = s && s->Pending == Session::Waiting::Create && s->PendingCreate.Name == r.Room.Name;
  if (!waiting) {
    // s may be null here, hence the tests before InRealm. If the session's realm already has a
    // room of this name, the claim belongs to that room and is kept.
    if (claimed && !(s && s->InRealm && s->InRealm->Rooms.count(r.Room.Name))) {
      // The creator left before the answer: give the name back.
      DirectoryJob release;
      release.What = DirectoryJob::Kind::Release;
      release.Room = r.Room;
      directory_->Post(std::move(release));
    }
    return;
  }
  s->Pending = Session::Waiting::None;
  const std::uint8_t kind = KindByte(MessageKind::CreateRoom);
  // Two creates of one name on this instance both find the claim ours: the later one loses here.
  if (!claimed || s->InRealm->Rooms.count(r.Room.Name)) {
    Refuse(*s, kind, ErrorCode::RoomExists, "a room named '" + r.Room.Name + "' already exists");
  } else if (s->InRoom) {
    Refuse(*s, kind, ErrorCode::AlreadyInRoom, "already in room '" + s->InRoom->Name + "'");
  } else {
    CreateHere(*s, s->PendingCreate);
  }
  CloseOverflowed();
}

void RoomServer::OnLocated(const DirectoryResult& r, bool found) {
  Session* s = Find(r.Session);
  if (s && s->Pending == Session::Waiting::Resume) {
    OnResumeLocated(*s, r, found);
    CloseOverflowed();
    return;
  }
  if (!s || s->Pending != Session::Waiting::Join) return;
  s->Pending = Session::Waiting::None;
  const std::uint8_t kind = KindByte(MessageKind::JoinRoom);
  auto here = s->InRealm->Rooms.find(r.Room.Name);
  if (s->InRoom) {
    Refuse(*s, kind, ErrorCode::AlreadyInRoom, "already in room '" + s->InRoom->Name + "'");
  } else if (here != s->InRealm->Rooms.end()) {
    JoinHere(*s, *here->second);  // made here while we asked
  } else if (found) {
    SendRedirect(*s, kind, r.Room.Name, r.Room.Address);
  } else {
    Refuse(*s, kind, ErrorCode::RoomNotFound, "no room named '" + r.Room.Name + "'");
  }
  CloseOverflowed();
}

// Two instances made a room of one name while Redis was away; the older keeps it, and this
// one's players are told why and put back into their lobby.
void RoomServer::OnNameLost(const DirectoryResult& r) {
  auto realm = realms_.find(r.Room.Version);
  if (realm == realms_.end()) return;
  auto room = realm->second->Rooms.find(r.Room.Name);
  if (room == realm->second->Rooms.end()) return;
  std::vector<Session*> members;
  for (const auto& [actor, member] : room->second->Members) members.push_back(member);
  log_.Warn("room_closed").Field("room", r.Room.Name).Field("players", members.size()).Field(
      "why", "an older room of another instance holds the name");
  const std::string why = "room '" + r.Room.Name +
                          "' was closed: while the servers could not reach each other, another server made an "
                          "older room of that name, which keeps it";
  for (Session* s : members) {
    Refuse(*s, 0, ErrorCode::RoomClosed, why);
    LeaveRoom(*s);
  }
}

// Looks up with find, so asking about an unknown version adds no empty entry. The pointer leads
// into the map and is good only until OnRemoteRooms changes or erases that record.
const RoomRecord* RoomServer::FindRemote(const std::string& version, const std::string& name) const {
  auto realm = remoteRooms_.find(version);
  if (realm == remoteRooms_.end()) return nullptr;
  auto it = realm->second.find(name);
  return it == realm->second.end() ? nullptr : &it->second;
}

// Kept for every version, spoken here or not yet: a player of a new version sees them at once.
void RoomServer::OnRemoteRooms(const DirectoryResult& r) {
  auto dirty = [this](const RoomRecord& room) {
    auto realm = realms_.find(room.Version);
    if (realm != realms_.end()) MarkDirtyName(*realm->second, LobbyKey{room.LobbyName, room.LobbyType}, room.Name);
  };
  // Removals go first, so a room named in both lists of one result ends up present with its new
  // record.
  for (const RoomRecord& gone : r.Gone) {
    auto& rooms = remoteRooms_[gone.Version];
    auto it = rooms.find(gone.Name);
    if (it == rooms.end()) continue;
    // Must precede the erase, since it reads the lobby from the stored record.
    dirty(it->second);
    rooms.erase(it);
    // This destroys the map that rooms refers to, so it has to be the last use of it.
    if (rooms.empty()) remoteRooms_.erase(gone.Version);
  }
  for (const RoomRecord& room : r.Changed) {
    auto& rooms = remoteRooms_[room.Version];
    auto it = rooms.find(room.Name);
    // A room that moved from lobby "x" to "y" is marked in both: here through the old record,
    // below through the new one. The check comes before the assignment, which overwrites the old
    // lobby.
    if (it != rooms.end() && (it->second.LobbyName != room.LobbyName || it->second.LobbyType != room.LobbyType)) {
      dirty(it->second);
    }
    rooms[room.Name] = room;
    dirty(room);
  }
}

}  // namespace mb
