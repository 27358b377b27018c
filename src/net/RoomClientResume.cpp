// The client's side of a session that outlives its link: when the link drops in a room it
// reconnects on its own, presents its token and count, sends again what the server never had,
// and reports only the interruption and the return, or the loss once the grace window passes.

#include <algorithm>

#include "net/RoomClient.h"

namespace mb {

namespace {

// Between two attempts at a new link.
constexpr std::int64_t kRetryUs = 500 * 1000;

}  // namespace

bool RoomClient::ResumesAfter(std::uint32_t reason) const {
  // A close the server gave a reason for is meant; so is our own goodbye or giving up.
  if (reason != 0 || goodbyeRequested_ || givingUp_ || FollowingRedirect()) return false;
  return resuming_ || (state_ == ClientState::Joined && session_.CanResume());
}

void RoomClient::LinkLostInRoom(bool wasConnected) {
  const std::int64_t now = NowUs();
  if (!resuming_) {
    resuming_ = true;
    reply_.Stop();
    resumeUntilUs_ = now + std::int64_t{session_.GraceMs()} * 1000;
    firstAttemptUs_ = 0;
    resumeRedirects_ = 0;
    retryAtUs_ = std::max(retryAtUs_, now);
    listener_->OnConnectionInterrupted();
  } else if (!wasConnected) {
    retryAtUs_ = std::max(retryAtUs_, now + kRetryUs);  // that attempt found nobody
  }
}

void RoomClient::DropLink(std::uint32_t downMs) {
  if (state_ != ClientState::Joined || resuming_ || !session_.CanResume()) return;
  retryAtUs_ = NowUs() + std::int64_t{downMs} * 1000;
  if (transport_->AbandonNow()) {
    OnTransportDisconnected(0, true);
  } else {
    transport_->Disconnect();  // the link reports its end through Poll
  }
}

void RoomClient::KeepSession(std::int64_t nowUs) {
  const std::int64_t sinceLast = nowUs - lastServiceUs_;
  lastServiceUs_ = nowUs;
  if (!resuming_) {
    if (state_ != ClientState::Joined || !session_.CanResume()) return;
    if (sinceLast > kStaleLinkUs && transport_->AbandonNow()) {
      // Not serviced for this long, the server has likely let the link go already: waiting for
      // this end's own timeout would only add to the player's wait.
      OnTransportDisconnected(0, true);
      return;
    }
    if (session_.AckDue(nowUs)) {
      scratch_.clear();
      wire::Encode(scratch_, session_.TakeAck(nowUs));
      transport_->Send(scratch_.data(), scratch_.size());
    }
    return;
  }
  if (nowUs >= resumeUntilUs_) {
    StopResuming("the link did not come back within the grace window");
    return;
  }
  if (linkUp_ || nowUs < retryAtUs_) return;
  if (firstAttemptUs_ == 0) firstAttemptUs_ = nowUs;
  if (!ConnectTransport(linkHost_, linkPort_, gameVersion_)) retryAtUs_ = nowUs + kRetryUs;
}

void RoomClient::OnResumed(wire::Resumed& m) {
  if (!resuming_) return;
  session_.LinkWelcomed();
  const bool continued = session_.ResendAfter(
      m.Received, [this](const wire::Bytes& message) { transport_->Send(message.data(), message.size()); });
  if (!continued) {
    StopResuming("the server's count of our messages does not fit ours");
    return;
  }
  resuming_ = false;
  ++resumes_;
  lastResumeMs_ = static_cast<double>(NowUs() - firstAttemptUs_) / 1000.0;
  listener_->OnConnectionRestored();
}

void RoomClient::FollowResumeRedirect(const wire::Redirect& m) {
  std::string host;
  std::uint16_t port = 0;
  if (m.Operation != static_cast<std::uint8_t>(wire::MessageKind::Resume) || ++resumeRedirects_ > 2 ||
      !wire::SplitAddress(m.Address, host, port)) {
    StopResuming("the server that holds the session could not be found");
    return;
  }
  linkHost_ = host;
  linkPort_ = port;
  retryAtUs_ = NowUs();
  transport_->Disconnect();  // this link's end sends the client on to the session's server
}

void RoomClient::StopResuming(const std::string& why) {
  gaveUp_ = why;
  resuming_ = false;
  session_.Abandon();
  if (linkUp_) {
    transport_->Disconnect();  // its end reports the lost connection
  } else {
    OnTransportDisconnected(0, true);
  }
}

void RoomClient::OnPlayerAway(wire::PlayerAway& m) {
  if (const auto* p = FindPlayer(m.Actor)) listener_->OnPlayerAway(Handle(*p), m.GraceMs);
}

void RoomClient::OnPlayerBack(wire::PlayerBack& m) {
  if (const auto* p = FindPlayer(m.Actor)) listener_->OnPlayerBack(Handle(*p));
}

}  // namespace mb
