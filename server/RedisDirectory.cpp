/*
 * Shares this instance's rooms with other instances through Redis and pairs random-match searches
 * across them, on one background thread. Jobs arrive over the channel, each is tried against Redis
 * while the link is up, and answers go back over the same channel; between jobs the thread beats,
 * mirrors the other instances' rooms and polls its waiting searches. Losing the link at any call
 * ends in GoDown, which withdraws the remote rooms and hands the searches to local pairing, so
 * code that goes on after a call must look at up_ again. The rooms of this instance survive an
 * outage in rooms_ and are published again afterwards.
 */
#include "RedisDirectory.h"

#include <hiredis/hiredis.h>

#include <chrono>

#include "DirectoryScripts.h"
#include "ServerClock.h"

namespace mb {
namespace {

using Kind = DirectoryJob::Kind;
using Result = DirectoryResult::Kind;

// Wall-clock milliseconds: rooms of different machines are compared by when they were made.
std::int64_t WallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Decides whether Snapshot reports a room as changed. Name and version are left out because they
// form the key both records were found under, and a difference in CreatedMs alone sends nothing.
// Visible needs no test either: Snapshot drops hidden rooms, so one that turns hidden is reported
// as gone.
bool SameListing(const RoomRecord& a, const RoomRecord& b) {
  return a.Players == b.Players && a.MaxPlayers == b.MaxPlayers && a.Open == b.Open && a.Address == b.Address &&
         a.LobbyName == b.LobbyName && a.LobbyType == b.LobbyType;
}

}  // namespace

// The link and the signer are built from settings_, not from the parameter, which has been moved
// from by then.
RedisDirectory::RedisDirectory(DirectorySettings settings, DirectoryChannel& channel, ServerLog& log,
                               ServerMetrics& metrics)
    : settings_(std::move(settings)),
      channel_(channel),
      log_(log),
      metrics_(metrics),
      link_(settings_.Host, settings_.Port, settings_.TimeoutMs),
      signer_(settings_.Key) {
  metrics_.Directory = DirectoryHealth::Down;  // until the first connect
  if (!signer_.Signing()) {
    log_.Warn("directory_unsigned")
        .Field("why", "no --directory-key-file")
        .Field("trusting", "every record in Redis as it is, and every address it names");
  }
}

// The thread works on this object's members, so it must be joined before they are destroyed.
RedisDirectory::~RedisDirectory() { Stop(); }

void RedisDirectory::Start() {
  // Cleared before the thread exists; a flag left over from an earlier Stop would end Run at once.
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void RedisDirectory::Stop() {
  stop_ = true;
  // The joinable test lets the destructor call Stop again after an explicit one. The join also
  // waits for Run's farewell to Redis.
  if (thread_.joinable()) thread_.join();
}

// Puts the key prefix in front of a script's own arguments: Args({id, field}) gives prefix, id,
// field.
std::vector<std::string> RedisDirectory::Args(std::initializer_list<std::string> rest) const {
  std::vector<std::string> args{directory::kPrefix};
  args.insert(args.end(), rest.begin(), rest.end());
  return args;
}

void RedisDirectory::Run() {
  std::vector<DirectoryJob> jobs;
  while (!stop_.load()) {
    const std::int64_t now = NowMs();
    if (!up_ && now >= nextConnectMs_) Connect(now);
    // The wait is shorter while connected because beats and polls fall due between jobs; offline
    // only the next connect attempt does.
    channel_.TakeJobs(jobs, std::chrono::milliseconds(up_ ? 10 : 50));
    for (const auto& job : jobs) {
      // Read before Do, which can drop the link. A job that started online and lost its link is
      // then answered by DoOffline too, so a claim or lookup does not go unanswered.
      const bool wasUp = up_;
      if (wasUp) Do(job);
      // Offline answers, also for a job whose link failed half-way (a search that failed so
      // is already answered by GoDown).
      if (!wasUp || (!up_ && job.What != Kind::Search)) DoOffline(job);
    }
    jobs.clear();
    // A beat comes before its snapshot, and the snapshot is skipped when the beat lost the link.
    if (up_ && NowMs() >= nextBeatMs_) {
      nextBeatMs_ = NowMs() + settings_.BeatMs;
      Beat();
      if (up_) Snapshot();
    }
    if (up_ && !waiting_.empty() && NowMs() >= nextPollMs_) {
      nextPollMs_ = NowMs() + settings_.PollMs;
      Poll();
    }
  }
  if (up_) {
    // A clean stop takes this instance's rooms off every list at once, not after the expiry.
    for (const auto& [field, room] : rooms_) link_.Eval(directory::kRelease, Args({settings_.InstanceId, field}));
    link_.Run({"DEL", std::string(directory::kPrefix) + "instance:" + settings_.InstanceId,
               std::string(directory::kPrefix) + "rooms:" + settings_.InstanceId});
  }
}

// One warning per outage, however long it lasts.
void RedisDirectory::WarnOnce() {
  if (warned_) return;
  warned_ = true;
  log_.Warn("directory_unreachable")
      .Field("redis", RedisAddress())
      .Field("why", link_.LastError())
      .Field("serving", "rooms of this instance only");
}

void RedisDirectory::Connect(std::int64_t nowMs) {
  // Set before the attempt, so that a failed connect also waits RetryMs before the next one.
  nextConnectMs_ = nowMs + settings_.RetryMs;
  if (!link_.Connect()) {
    WarnOnce();
    return;
  }
  up_ = true;
  // warned_ is still set when an outage was reported, so the log tells a recovery from a first
  // connect. Clearing it below lets the next outage warn again.
  log_.Info(warned_ ? "directory_back" : "directory_connected")
      .Field("redis", RedisAddress())
      .Field("instance", settings_.InstanceId)
      .Field("address", settings_.PublicAddress);
  warned_ = false;
  metrics_.Directory = DirectoryHealth::Up;
  DirectoryResult health;
  health.Up = true;
  channel_.Answer(std::move(health));
  // Zero makes the beat due in the same pass of Run; if Redis does not know this instance, that
  // beat leads on to RegisterAll.
  nextBeatMs_ = 0;  // register at once
}

// Turns a failed call into the offline state, once per outage: nested callers may call it again,
// and the first test makes that harmless. rooms_ and lost_ are left alone on purpose, since
// RegisterAll needs the rooms after the next connect.
void RedisDirectory::GoDown() {
  if (!up_) return;
  up_ = false;
  link_.Drop();
  metrics_.Directory = DirectoryHealth::Down;
  ServerMetrics::Count(metrics_.DirectoryOutages);
  WarnOnce();
  nextConnectMs_ = NowMs() + settings_.RetryMs;
  // Other instances' rooms cannot be reached through us any more, and our searchers pair here.
  DirectoryResult gone;
  gone.What = Result::Rooms;
  // Everything in remote_ was announced by an earlier Snapshot, so this list withdraws exactly
  // what the room logic was told about.
  for (auto& [field, room] : remote_) gone.Gone.push_back(room);
  remote_.clear();
  metrics_.RemoteRooms = 0;
  if (!gone.Gone.empty()) channel_.Answer(std::move(gone));
  // Each waiting search gets its answer here, which is why Run does not answer a failed Search job
  // a second time.
  for (const auto& [ticket, waiting] : waiting_) {
    DirectoryResult local;
    local.What = Result::SearchLocal;
    local.Session = waiting.Session;
    channel_.Answer(std::move(local));
  }
  waiting_.clear();
  DirectoryResult health;
  health.Up = false;
  channel_.Answer(std::move(health));
}

void RedisDirectory::Do(const DirectoryJob& job) {
  const std::string field = directory::RoomField(job.Room.Version, job.Room.Name);
  switch (job.What) {
    case Kind::Claim: Claim(job); return;
    case Kind::Update:
      // Keep runs before Publish, so the newest state is in rooms_ even if the link fails now. A
      // room whose name was lost is skipped: its late updates must not bring it back.
      if (!lost_.count(field) && !Publish(Keep(job.Room), true) && up_) Lose(field);
      return;
    case Kind::Release:
      // Forgotten locally first; otherwise a failed call would leave the room to be published
      // again after the reconnect.
      rooms_.erase(field);
      lost_.erase(field);
      if (!link_.Eval(directory::kRelease, Args({settings_.InstanceId, field}))) GoDown();
      return;
    case Kind::Lookup: Lookup(job); return;
    case Kind::Search: Search(job.Session, job.Ticket, job.Room.Version); return;
    case Kind::Announce: {
      const std::string pair = EncodeTicketPair(job.Room.Name, settings_.PublicAddress);
      // XX writes only over a ticket that still exists, so an answer to an expired search does not
      // create a key nobody reads. PX is in milliseconds: with ExpiryMs at 5000 the answer stays
      // for 15000.
      if (!link_.Run({"SET", directory::TicketKey(job.Peer), signer_.Sign(RecordKind::Ticket, {job.Peer}, pair), "PX",
                      std::to_string(settings_.ExpiryMs * 3), "XX"})) {
        GoDown();
      }
      return;
    }
    case Kind::Requeue:
      if (!link_.Eval(directory::kRequeue, Args({job.Room.Version, job.Peer, std::to_string(settings_.ExpiryMs)}))) {
        GoDown();
      }
      return;
    case Kind::Cancel:
      // Erased before the call, so that a GoDown below does not send a cancelled searcher to local
      // pairing.
      waiting_.erase(job.Ticket);
      if (!link_.Eval(directory::kCancel, Args({job.Room.Version, job.Ticket}))) GoDown();
      return;
  }
}

// Without Redis the instance is a lone server: every name it is asked for is free here.
void RedisDirectory::DoOffline(const DirectoryJob& job) {
  const std::string field = directory::RoomField(job.Room.Version, job.Room.Name);
  DirectoryResult result;
  result.Session = job.Session;
  result.Room = job.Room;
  switch (job.What) {
    case Kind::Claim:
      lost_.erase(field);
      // Stored although nothing reached Redis: this is how a room made during an outage gets
      // published by RegisterAll later.
      Keep(job.Room);
      result.What = Result::Claimed;
      break;
    case Kind::Update:
      // The updates of a lost room stay ignored offline as well, until a claim or a release clears
      // the name.
      if (!lost_.count(field)) Keep(job.Room);
      return;
    case Kind::Release:
      rooms_.erase(field);
      lost_.erase(field);
      return;
    case Kind::Lookup: result.What = Result::NotFound; break;
    case Kind::Search: result.What = Result::SearchLocal; break;
    case Kind::Cancel: waiting_.erase(job.Ticket); return;
    case Kind::Announce:
    case Kind::Requeue: return;
  }
  channel_.Answer(std::move(result));
}

// Stores the newest state of a room but keeps the creation time of its first sight, since age
// decides who keeps a contested name. A room first kept at 1000 and updated at 5000 still counts
// as made at 1000. The returned reference points into rooms_ and ends with the entry.
RoomRecord& RedisDirectory::Keep(const RoomRecord& room) {
  const auto [it, fresh] = rooms_.try_emplace(directory::RoomField(room.Version, room.Name), room);
  const std::int64_t created = fresh ? WallMs() : it->second.CreatedMs;
  it->second = room;
  it->second.CreatedMs = created;
  return it->second;
}

// An older room of another instance holds the name (two rooms were made under it while Redis
// was away): this one gives it up, and the room logic closes it.
void RedisDirectory::Lose(const std::string& field) {
  // The field must not be a reference to the key inside rooms_, because it is used again after the
  // entry is erased. A field with no room here is ignored, so a repeated report does no harm.
  const auto it = rooms_.find(field);
  if (it == rooms_.end()) return;
  log_.Warn("room_name_lost").Field("room", it->second.Name).Field("version", it->second.Version).Field(
      "why", "an older room of another instance holds the name");
  DirectoryResult lost;
  lost.What = Result::Lost;
  lost.Room = it->second;
  rooms_.erase(it);
  // Remembered so that updates still on their way for this room do not publish it again before the
  // room logic has closed it.
  lost_.insert(field);
  channel_.Answer(std::move(lost));
  if (!link_.Eval(directory::kRelease, Args({settings_.InstanceId, field}))) GoDown();
}

bool RedisDirectory::Verified(RecordKind kind, std::initializer_list<std::string_view> where, std::string_view value,
                              std::string_view& payload) {
  if (signer_.Open(kind, where, value, payload)) return true;
  ServerMetrics::Count(metrics_.DirectoryRefused);
  return false;
}

// Writes one room to Redis; false means another holder keeps the name. ageWins is set for rooms
// that already exist here (Update and RegisterAll) and not for a new claim.
bool RedisDirectory::Publish(const RoomRecord& room, bool ageWins) {
  const std::string field = directory::RoomField(room.Version, room.Name);
  RedisReply reply = link_.Eval(
      directory::kClaim,
      Args({settings_.InstanceId, field,
            signer_.Sign(RecordKind::Room, {settings_.InstanceId, field}, EncodeRoomRecord(room)),
            std::to_string(settings_.ExpiryMs), std::to_string(ClaimTtlMs()), std::to_string(room.CreatedMs),
            ageWins ? "1" : "0"}));
  if (!reply) {
    GoDown();
    // A broken link is not a lost name: true keeps callers from closing the room, and they learn
    // of the outage from up_.
    return true;
  }
  if (ReplyIsError(reply.get())) log_.Error("directory_script").Field("why", ReplyText(reply.get()));
  return ReplyInteger(reply.get()) == 1;
}

void RedisDirectory::Claim(const DirectoryJob& job) {
  RoomRecord room = job.Room;
  // Stamped before publishing, so that Redis and rooms_ hold the same creation time.
  room.CreatedMs = WallMs();
  const bool mine = Publish(room, false);
  if (!up_) return;  // answered offline by the caller
  DirectoryResult result;
  result.What = mine ? Result::Claimed : Result::Taken;
  result.Session = job.Session;
  result.Room = job.Room;
  if (mine) {
    const std::string field = directory::RoomField(room.Version, room.Name);
    lost_.erase(field);
    rooms_[field] = room;
  }
  channel_.Answer(std::move(result));
}

void RedisDirectory::Lookup(const DirectoryJob& job) {
  RedisReply reply = link_.Eval(directory::kLookup, Args({directory::RoomField(job.Room.Version, job.Room.Name)}));
  if (!reply) {
    GoDown();
    return;
  }
  DirectoryResult result;
  result.Session = job.Session;
  result.Room = job.Room;
  // Stays the answer when nobody holds the name, when the holder is this instance itself, and when
  // its address record is refused.
  result.What = Result::NotFound;
  if (ReplyItems(reply.get()) == 2) {
    const std::string owner = ReplyText(ReplyItem(reply.get(), 0));
    const std::string record = ReplyText(ReplyItem(reply.get(), 1));
    std::string_view address;
    // Only to an instance that signed its own address: never where a forged record points.
    if (owner != settings_.InstanceId && Verified(RecordKind::Instance, {owner}, record, address)) {
      result.What = Result::Located;
      result.Room.Address = std::string(address);
    }
  }
  channel_.Answer(std::move(result));
}

// Queues a search or pairs it at once. Instance A finds nobody and waits; B's search then returns
// A's ticket as its peer, B's Announce writes its room and address under that ticket, and A's Poll
// reads them and answers Matched.
void RedisDirectory::Search(std::uint64_t session, const std::string& ticket, const std::string& version) {
  RedisReply reply = link_.Eval(directory::kSearch, Args({version, ticket, std::to_string(settings_.ExpiryMs)}));
  if (!reply) {
    // Must be stored before GoDown, which answers only the searches it finds in waiting_.
    waiting_[ticket] = Waiting{session, version};  // GoDown hands it to the local queue
    GoDown();
    return;
  }
  DirectoryResult result;
  result.Session = session;
  result.Room.Version = version;
  if (ReplyIsNil(reply.get()) || ReplyIsError(reply.get())) {
    if (ReplyIsError(reply.get())) log_.Error("directory_script").Field("why", ReplyText(reply.get()));
    waiting_[ticket] = Waiting{session, version};
    result.What = Result::Queued;
  } else {
    result.What = Result::Paired;
    result.Peer = ReplyText(reply.get());
  }
  channel_.Answer(std::move(result));
}

void RedisDirectory::Beat() {
  // Claims are renewed on some beats only: with ClaimBeats at 3, the counts 3, 6 and 9 send the
  // claim lifetime and those between send 0.
  const bool renewClaims = ++beats_ % settings_.ClaimBeats == 0;
  std::vector<std::string> args =
      Args({settings_.InstanceId, signer_.Sign(RecordKind::Instance, {settings_.InstanceId}, settings_.PublicAddress),
            std::to_string(settings_.ExpiryMs), renewClaims ? std::to_string(ClaimTtlMs()) : "0"});
  for (const auto& [ticket, waiting] : waiting_) args.push_back(ticket);
  RedisReply reply = link_.Eval(directory::kBeat, args);
  if (!reply) {
    GoDown();
    return;
  }
  if (ReplyIsError(reply.get())) {
    log_.Error("directory_script").Field("why", ReplyText(reply.get()));
    return;
  }
  // An empty reply or a leading 0 means this instance has to register from scratch. Otherwise the
  // items after the first are the fields of rooms it has lost.
  if (ReplyItems(reply.get()) == 0 || ReplyInteger(ReplyItem(reply.get(), 0)) == 0) {
    RegisterAll();
    return;
  }
  for (std::size_t i = 1; i < ReplyItems(reply.get()) && up_; ++i) Lose(ReplyText(ReplyItem(reply.get(), i)));
}

// After a start or after Redis lost its data: every room and every waiting search again.
void RedisDirectory::RegisterAll() {
  // Collected first and given up afterwards, because Lose erases from rooms_, which this loop is
  // walking.
  std::vector<std::string> lost;
  for (const auto& [field, room] : rooms_) {
    if (!Publish(room, true)) lost.push_back(field);
    if (!up_) return;
  }
  for (const std::string& field : lost) {
    Lose(field);
    if (!up_) return;
  }
  // Walks a copy, since Search changes waiting_. The real entries are erased one at a time, so if
  // the link fails half-way, GoDown still finds and answers those not yet reached.
  const auto waiting = waiting_;
  for (const auto& [ticket, entry] : waiting) {
    waiting_.erase(ticket);
    Search(entry.Session, ticket, entry.Version);
    if (!up_) return;
  }
  log_.Info("directory_registered").Field("rooms", rooms_.size()).Field("searching", waiting.size()).Field(
      "lost", lost.size());
}

void RedisDirectory::Snapshot() {
  RedisReply reply = link_.Eval(directory::kSnapshot, Args({settings_.InstanceId}));
  if (!reply) {
    GoDown();
    return;
  }
  // Lookup and Poll add to the same counter, so the difference gives the refusals of this snapshot
  // alone.
  const std::uint64_t refusedBefore = metrics_.DirectoryRefused.load();
  std::map<std::string, RoomRecord> all;
  // The reply is a flat list of triples: instance id, its address record, and its rooms as field
  // and value in turn. An incomplete triple at the end is skipped: 7 items give two instances.
  for (std::size_t i = 0; i + 2 < ReplyItems(reply.get()); i += 3) {
    const std::string id = ReplyText(ReplyItem(reply.get(), i));
    const std::string record = ReplyText(ReplyItem(reply.get(), i + 1));
    const redisReply* hash = ReplyItem(reply.get(), i + 2);
    std::string_view address;
    if (!Verified(RecordKind::Instance, {id}, record, address)) continue;
    for (std::size_t f = 0; f + 1 < ReplyItems(hash); f += 2) {
      RoomRecord room;
      const std::string field = ReplyText(ReplyItem(hash, f));
      const std::string value = ReplyText(ReplyItem(hash, f + 1));
      std::string_view text;
      // Checked against the same instance id and field that Publish passes when it signs.
      if (!Verified(RecordKind::Room, {id, field}, value, text)) continue;
      if (!DecodeRoomRecord(field, text, room)) {
        ServerMetrics::Count(metrics_.DirectoryRefused);
        continue;
      }
      if (!room.Visible) continue;
      // The address comes from the instance's own record and replaces whatever the room record
      // held.
      room.Address = std::string(address);
      all.emplace(field, std::move(room));
    }
  }
  const std::size_t refused = static_cast<std::size_t>(metrics_.DirectoryRefused.load() - refusedBefore);
  // Warns when the count changes, not on every snapshot: 3, 3, 0, 3 refusals in a row warn at the
  // first and the last.
  if (refused != refused_ && refused > 0) {
    log_.Warn("directory_records_refused")
        .Field("records", refused)
        .Field("why", signer_.Signing() ? "not signed with this service's key, or malformed" : "malformed");
  }
  refused_ = refused;

  // Past the cap, the rooms already listed stay and the rest wait for a place.
  std::map<std::string, RoomRecord> now;
  // With a cap of 2, A and B listed and C new, A and B stay; once A is gone, C takes its place.
  // The second loop skips every field in remote_, whose records this one may have moved from.
  for (auto& [field, room] : all) {
    if (now.size() < kMaxRemoteRooms && remote_.count(field)) now.emplace(field, std::move(room));
  }
  for (auto& [field, room] : all) {
    if (now.size() >= kMaxRemoteRooms) break;
    if (!remote_.count(field)) now.emplace(field, std::move(room));
  }
  // Logged only when the cap is first passed; dropping below it again rearms the warning.
  if ((all.size() > kMaxRemoteRooms) != capped_) {
    capped_ = all.size() > kMaxRemoteRooms;
    if (capped_) log_.Warn("directory_rooms_capped").Field("rooms", all.size()).Field("listed", kMaxRemoteRooms);
  }
  DirectoryResult result;
  result.What = Result::Rooms;
  for (const auto& [field, room] : now) {
    auto was = remote_.find(field);
    if (was == remote_.end() || !SameListing(was->second, room)) result.Changed.push_back(room);
  }
  for (const auto& [field, room] : remote_) {
    if (!now.count(field)) result.Gone.push_back(room);
  }
  // Swapped after both comparisons: they need the old listing, and the next snapshot or GoDown
  // needs the new one.
  remote_.swap(now);
  metrics_.RemoteRooms = static_cast<std::int64_t>(remote_.size());
  if (!result.Changed.empty() || !result.Gone.empty()) channel_.Answer(std::move(result));
}

void RedisDirectory::Poll() {
  std::vector<std::string> command{"MGET"};
  // Replies come back by position, so the tickets are kept in the order of the command.
  std::vector<std::string> tickets;
  for (const auto& [ticket, waiting] : waiting_) {
    command.push_back(directory::TicketKey(ticket));
    tickets.push_back(ticket);
  }
  RedisReply reply = link_.Run(command);
  if (!reply) {
    GoDown();
    return;
  }
  for (std::size_t i = 0; i < tickets.size() && i < ReplyItems(reply.get()); ++i) {
    const redisReply* value = ReplyItem(reply.get(), i);
    // Looked up afresh, and copied below, because a Search earlier in this loop changes waiting_
    // and the entry may be erased before its values are used.
    const auto entry = waiting_.find(tickets[i]);
    if (entry == waiting_.end()) continue;
    const Waiting waiting = entry->second;
    if (ReplyIsNil(value)) {
      // Expired (a claimer that died, or Redis restarted): search again.
      waiting_.erase(entry);
      Search(waiting.Session, tickets[i], waiting.Version);
      // GoDown has already answered and cleared the remaining searches.
      if (!up_) return;
      continue;
    }
    const std::string text = ReplyText(value);
    // These two values mean that no room has been announced yet; the search stays for the next
    // poll.
    if (text == "waiting" || text == "claimed") continue;
    std::string_view pair;
    std::string room, address;
    if (!Verified(RecordKind::Ticket, {tickets[i]}, text, pair) || !DecodeTicketPair(pair, room, address)) {
      // Not written by an instance of this service: the searcher waits again, here.
      waiting_.erase(entry);
      Search(waiting.Session, tickets[i], waiting.Version);
      if (!up_) return;
      continue;
    }
    // The search is over here whether or not the DEL succeeds, so the match is answered once.
    waiting_.erase(entry);
    link_.Run({"DEL", directory::TicketKey(tickets[i])});
    DirectoryResult result;
    result.What = Result::Matched;
    result.Session = waiting.Session;
    result.Room.Version = waiting.Version;
    result.Room.Name = std::move(room);
    result.Room.Address = std::move(address);
    channel_.Answer(std::move(result));
  }
}

}  // namespace mb
