// Sessions that outlive their link. A player whose link drops while in a room keeps its place,
// actor and master role for the grace window; everything the room sends meanwhile is kept, and
// a Resume with the session's token on a new link takes it all back. Messages are counted in
// both directions, so each side sends again exactly what the other had not taken in.

#include <sys/random.h>

#include <cerrno>

#include "RoomServer.h"
#include "RoomServerState.h"

namespace mb {

using wire::ErrorCode;
using wire::MessageKind;

namespace {

// Why recent tokens no longer work is remembered this long, so that a refusal can say so.
constexpr std::int64_t kRetiredMemoryMs = 10 * 60 * 1000;
constexpr std::size_t kRetiredMemoryCount = 65536;

std::string FreshToken() {
  std::uint8_t bytes[wire::kResumeTokenBytes];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      return {};  // no token: the session simply cannot be taken back
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(wire::kResumeTokenLength);
  for (std::uint8_t b : bytes) {
    token.push_back(kHex[b >> 4]);
    token.push_back(kHex[b & 15]);
  }
  return token;
}

}  // namespace

void RoomServer::IssueToken(Session& s) {
  if (!s.Token.empty()) {
    tokens_.erase(s.Token);
    Retire(s.Token, "the token was already used");
  }
  s.Token = config_.ResumeGraceMs > 0 ? FreshToken() : std::string();
  if (s.Token.empty()) return;
  tokens_[s.Token] = s.Id;
  ReplyUncounted(s, wire::SessionToken{s.Token, config_.ResumeGraceMs});
}

void RoomServer::Retire(const std::string& token, const char* reason) {
  if (!retired_.emplace(token, reason).second) return;
  retiredOrder_.emplace_back(token, nowMs_);
  while (!retiredOrder_.empty() &&
         (retiredOrder_.size() > kRetiredMemoryCount || retiredOrder_.front().second + kRetiredMemoryMs < nowMs_)) {
    retired_.erase(retiredOrder_.front().first);
    retiredOrder_.pop_front();
  }
}

void RoomServer::StartRetaining(Session& s) {
  s.Resumable = config_.ResumeGraceMs > 0 && !s.Token.empty();
  s.RetainedBase = s.Sent;
  s.Retained.clear();
  s.RetainedBytes = 0;
}

void RoomServer::StopRetaining(Session& s) {
  s.Resumable = false;
  s.Retained.clear();
  s.RetainedBytes = 0;
}

void RoomServer::Retain(Session& s, const wire::Bytes& message) {
  s.Retained.push_back(message);
  s.RetainedBytes += message.size();
  if (s.RetainedBytes > config_.ResumeRetainBytes) {
    // A client this far behind is not reading; it would be closed for its backlog anyway.
    log_.Info("resume_lost").Field("session", s.Id).Field("retained_bytes", s.RetainedBytes);
    StopRetaining(s);
  }
}

void RoomServer::OnAck(Session& s, wire::ByteReader& in) {
  wire::Ack m;
  if (!wire::Decode(in, m, config_.Limits)) {
    Strike(s, KindByte(MessageKind::Ack), in.Error());
    return;
  }
  // Counts only grow; one past what was sent, or behind what was already let go, means nothing.
  if (m.Received > s.Sent) return;
  while (s.RetainedBase < m.Received && !s.Retained.empty()) {
    s.RetainedBytes -= s.Retained.front().size();
    s.Retained.pop_front();
    ++s.RetainedBase;
  }
  if (s.Retained.empty() && s.RetainedBase < m.Received) s.RetainedBase = m.Received;
  // The client keeps what it sent until this says the server has it.
  ReplyUncounted(s, wire::Acked{s.Received});
}

bool RoomServer::CanHold(const Session& s) const {
  return !stopping_ && s.Welcomed && s.InRoom && s.Resumable && config_.ResumeGraceMs > 0;
}

void RoomServer::Hold(Session& s) {
  s.Connection = nullptr;
  s.Overflowed = false;
  s.Away = true;
  s.AwayUntilMs = nowMs_ + config_.ResumeGraceMs;
  held_.push_back(s.Id);
  ServerMetrics::Add(metrics_.PlayersAway, 1);
  log_.Info("away").Field("session", s.Id).Field("room", s.InRoom->Name).Field("actor", s.Actor)
      .Field("grace_ms", config_.ResumeGraceMs);
  out_.clear();
  wire::Encode(out_, wire::PlayerAway{s.Actor, config_.ResumeGraceMs});
  for (auto& [actor, member] : s.InRoom->Members) {
    if (member != &s) SendTo(*member, out_);
  }
}

void RoomServer::ExpireHeld(std::int64_t nowMs) {
  std::size_t kept = 0;
  for (SessionId id : held_) {
    Session* s = Find(id);
    if (!s || !s->Away) continue;  // taken back (under a new id) or gone already
    if (s->AwayUntilMs > nowMs && s->Resumable) {
      held_[kept++] = id;
      continue;
    }
    log_.Info("away_expired").Field("session", id).Field("actor", s->Actor);
    Retire(s->Token, s->Resumable ? "the grace window has passed" : "too much was missed to resume");
    ServerMetrics::Add(metrics_.PlayersAway, -1);
    Forget(*s);  // the room hears PlayerLeft, as for any leave
  }
  held_.resize(kept);
}

const char* RoomServer::ResumeRefusal(const wire::Resume& m, Session*& held) const {
  auto it = tokens_.find(m.Token);
  if (it == tokens_.end()) {
    auto retired = retired_.find(m.Token);
    return retired != retired_.end() ? retired->second : "unknown token";
  }
  auto found = sessions_.find(it->second);
  if (found == sessions_.end() || !found->second->InRealm || found->second->InRealm->Version != m.GameVersion) {
    return "unknown token";
  }
  Session& s = *found->second;
  if (!s.InRoom) return "no match to take back";
  if (!s.Resumable) return "too much was missed to resume";
  if (m.Received < s.RetainedBase || m.Received > s.Sent) return "the client's count does not match the session";
  held = &s;
  return nullptr;
}

void RoomServer::OnResume(Session& s, wire::ByteReader& in) {
  const std::uint8_t kind = KindByte(MessageKind::Resume);
  wire::Resume m;
  if (!AcceptHead(s, kind, in, m.Protocol)) return;
  if (!(in.Str(m.GameVersion, wire::kMaxGameVersionLength, "game version") &&
        in.Str(m.Nickname, config_.Limits.MaxStringLength, "nickname") &&
        in.Str(m.Token, wire::kResumeTokenLength, "token") && in.U32(m.Received, "received") &&
        in.Str(m.Room, config_.Limits.MaxStringLength, "room") && in.End())) {
    Strike(s, kind, in.Error());
    return;
  }
  if (!AcceptVersion(s, m.GameVersion)) return;
  if (s.Pending != Session::Waiting::None) {
    Refuse(s, kind, ErrorCode::NotReady, "the previous resume is still being answered");
    return;
  }
  Session* held = nullptr;
  const char* why = ResumeRefusal(m, held);
  if (why && directory_ && !m.Room.empty() && !tokens_.count(m.Token) && !retired_.count(m.Token)) {
    // Perhaps another server of the service holds the session: the directory knows its room.
    DirectoryJob lookup;
    lookup.What = DirectoryJob::Kind::Lookup;
    lookup.Session = s.Id;
    lookup.Room.Version = m.GameVersion;
    lookup.Room.Name = m.Room;
    s.Pending = Session::Waiting::Resume;
    directory_->Post(std::move(lookup));
    return;
  }
  if (why) {
    metrics_.Refused(ErrorCode::ResumeRefused);
    log_.Info("resume_refused").Field("session", s.Id).Field("reason", why).Field("peer", s.Connection->Describe());
    Reply(s, wire::OperationFailed{kind, ErrorCode::ResumeRefused, why});
    return;
  }
  TakeBack(s, *held, m.Received);
}

void RoomServer::OnResumeLocated(Session& s, const DirectoryResult& r, bool found) {
  const std::uint8_t kind = KindByte(MessageKind::Resume);
  s.Pending = Session::Waiting::None;
  if (found && !r.Room.Address.empty() && r.Room.Address != publicAddress_) {
    SendRedirect(s, kind, r.Room.Name, r.Room.Address);
    return;
  }
  metrics_.Refused(ErrorCode::ResumeRefused);
  log_.Info("resume_refused").Field("session", s.Id).Field("reason", "unknown token");
  Reply(s, wire::OperationFailed{kind, ErrorCode::ResumeRefused, "unknown token"});
}

void RoomServer::TakeBack(Session& fresh, Session& held, std::uint32_t received) {
  const SessionId freshId = fresh.Id;
  const SessionId heldId = held.Id;
  const bool wasAway = held.Away;
  IConnection* oldLink = held.Connection;

  // The held session carries on under the new link's id; the new link's own record goes.
  std::unique_ptr<Session> session = std::move(sessions_.at(heldId));
  sessions_.erase(heldId);
  session->Id = freshId;
  session->Connection = fresh.Connection;
  session->ConnectData = fresh.ConnectData;
  session->Tokens = fresh.Tokens;
  session->LastRefillMs = fresh.LastRefillMs;
  session->RateDrops = 0;
  session->RateNotified = false;
  session->Overflowed = false;
  session->Away = false;
  sessions_.erase(freshId);  // the fresh record; `fresh` is gone from here on
  ServerMetrics::Add(metrics_.Connections, -1);
  Session& s = *session;
  sessions_.emplace(freshId, std::move(session));

  if (wasAway) {
    ServerMetrics::Add(metrics_.PlayersAway, -1);
  } else if (oldLink) {
    // The old link had not been noticed gone yet; it hears why it is closed, and its loss
    // finds nothing under its old id.
    metrics_.Closed(wire::DisconnectReason::Replaced);
    oldLink->Close(wire::DisconnectReason::Replaced);
  }
  ServerMetrics::Count(metrics_.Resumes);

  while (s.RetainedBase < received && !s.Retained.empty()) {
    s.RetainedBytes -= s.Retained.front().size();
    s.Retained.pop_front();
    ++s.RetainedBase;
  }
  ReplyUncounted(s, wire::Resumed{s.Received});
  IssueToken(s);
  for (const wire::Bytes& message : s.Retained) Transmit(s, message);
  log_.Info("resumed")
      .Field("session", freshId)
      .Field("was", heldId)
      .Field("actor", s.Actor)
      .Field("replayed", s.Retained.size())
      .Field("peer", s.Connection->Describe());
  if (wasAway) {
    out_.clear();
    wire::Encode(out_, wire::PlayerBack{s.Actor});
    for (auto& [actor, member] : s.InRoom->Members) {
      if (member != &s) SendTo(*member, out_);
    }
  }
}

}  // namespace mb
