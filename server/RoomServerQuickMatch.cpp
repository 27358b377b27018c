// Quick match: searching players are paired two by two into a room of their own. A lone
// server pairs from its own queue; with the shared directory the queue lives there, so players
// on different instances meet: the one whose search found a waiting partner hosts the room,
// and the partner is sent to it with a Redirect. Each waiting ticket is claimed atomically, so
// nobody is paired twice.

#include <string>

#include "RoomServer.h"
#include "RoomServerState.h"

namespace mb {

using wire::ErrorCode;
using wire::MessageKind;

namespace {

DirectoryJob QueueJob(DirectoryJob::Kind what, const std::string& version, std::string ticket, std::string peer = {}) {
  DirectoryJob job;
  job.What = what;
  job.Room.Version = version;
  job.Ticket = std::move(ticket);
  job.Peer = std::move(peer);
  return job;
}

}  // namespace

std::string RoomServer::Ticket(SessionId id) const { return instanceId_ + "." + std::to_string(id); }

bool RoomServer::StillSearching(const Session* s) { return s && s->Searching && !s->InRoom; }

bool RoomServer::CanPair(const Session* other, const Session& s) {
  return other != &s && StillSearching(other) && other->InRealm == s.InRealm;
}

void RoomServer::OnQuickMatch(Session& s, wire::ByteReader& in) {
  const std::uint8_t kind = KindByte(MessageKind::QuickMatch);
  wire::QuickMatch m;
  if (!wire::Decode(in, m, config_.Limits)) {
    Strike(s, kind, in.Error());
    return;
  }
  if (!m.Search) {
    if (s.Searching) StopSearch(s);
    return;
  }
  if (Pending(s, kind)) return;
  if (s.InRoom) {
    Refuse(s, kind, ErrorCode::AlreadyInRoom, "already in room '" + s.InRoom->Name + "'");
    return;
  }
  if (!s.Searching) StartSearch(s);
}

void RoomServer::StartSearch(Session& s) {
  s.Searching = true;
  log_.Debug("quick_match_search").Field("session", s.Id);
  if (!directory_) {
    SearchHere(s);
    return;
  }
  DirectoryJob search = QueueJob(DirectoryJob::Kind::Search, s.InRealm->Version, Ticket(s.Id));
  search.Session = s.Id;
  directory_->Post(std::move(search));
}

void RoomServer::StopSearch(Session& s) {
  s.Searching = false;  // its entry in the local queue is skipped when reached
  if (directory_) directory_->Post(QueueJob(DirectoryJob::Kind::Cancel, s.InRealm->Version, Ticket(s.Id)));
}

void RoomServer::SearchHere(Session& s) {
  auto& queue = s.InRealm->QuickQueue;
  while (!queue.empty()) {
    Session* other = Find(queue.front());
    queue.pop_front();
    if (CanPair(other, s)) {
      PairHere(*other, s);
      return;
    }
  }
  queue.push_back(s.Id);
}

// The longer-waiting player makes the room and holds the master role.
void RoomServer::PairHere(Session& first, Session& second) {
  second.Searching = false;
  Room& room = OpenQuickRoom(first);
  log_.Info("quick_match_paired").Field("room", room.Name).Field("first", first.Id).Field("second", second.Id);
  EnterRoom(first, room, true);
  EnterRoom(second, room, false);
  CloseOverflowed();
}

// An unlisted room for two, named after its host's ticket, which the host no longer searches.
RoomServer::Room& RoomServer::OpenQuickRoom(Session& host) {
  host.Searching = false;
  Realm& realm = *host.InRealm;
  std::string name = "quick-" + Ticket(host.Id);
  while (realm.Rooms.count(name)) name += "~";  // a client may have taken the name for a room of its own
  Room& room = AddRoom(realm, name, 2, false, true, host.InLobby ? host.Lobby : LobbyKey{});
  ServerMetrics::Count(metrics_.QuickPairs);
  return room;
}

void RoomServer::OnPaired(const DirectoryResult& r) {
  Session* s = Find(r.Session);
  const std::string& version = r.Room.Version;
  if (!StillSearching(s)) {
    // Our searcher left before the answer: the claimed partner waits on.
    directory_->Post(QueueJob(DirectoryJob::Kind::Requeue, version, {}, r.Peer));
    return;
  }
  const std::string own = instanceId_ + ".";
  if (r.Peer.compare(0, own.size(), own) == 0) {
    // Both wait here: the directory stops watching the partner's ticket, and they pair here.
    directory_->Post(QueueJob(DirectoryJob::Kind::Cancel, version, r.Peer));
    Session* other = Find(std::strtoull(r.Peer.c_str() + own.size(), nullptr, 10));
    if (CanPair(other, *s)) {
      PairHere(*other, *s);
    } else {
      StartSearch(*s);
    }
    return;
  }
  // The partner waits on another instance: the room is made here and the partner is told.
  Room& room = OpenQuickRoom(*s);
  log_.Info("quick_match_paired").Field("room", room.Name).Field("first", r.Peer).Field("second", s->Id);
  EnterRoom(*s, room, true);  // publishes the room before the partner hears of it
  DirectoryJob announce = QueueJob(DirectoryJob::Kind::Announce, version, {}, r.Peer);
  announce.Room.Name = room.Name;
  directory_->Post(std::move(announce));
  CloseOverflowed();
}

void RoomServer::OnMatched(const DirectoryResult& r) {
  Session* s = Find(r.Session);
  if (!StillSearching(s)) return;  // the host waits alone; its own fallback ends that
  s->Searching = false;
  SendRedirect(*s, KindByte(MessageKind::QuickMatch), r.Room.Name, r.Room.Address);
  CloseOverflowed();
}

void RoomServer::OnSearchLocal(const DirectoryResult& r) {
  Session* s = Find(r.Session);
  if (StillSearching(s)) SearchHere(*s);
}

// Back from an outage, the players waiting here search the whole service again.
void RoomServer::OnDirectoryHealth(bool up) {
  if (!up) return;
  for (auto& [version, realm] : realms_) {
    std::deque<SessionId> queue;
    queue.swap(realm->QuickQueue);
    for (SessionId id : queue) {
      Session* s = Find(id);
      if (StillSearching(s)) StartSearch(*s);
    }
  }
}

}  // namespace mb
