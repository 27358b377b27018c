#pragma once
// What a client keeps so that its session outlives a dropped link: the resume token, how many
// counted messages it has received and sent, and, while in a room, a copy of every counted
// message it sent that the server has not acknowledged. Counted messages are every message
// after Welcome except Welcome, Resumed, SessionToken and the acknowledgements themselves.

#include <cstdint>
#include <deque>
#include <string>

#include "net/Messages.h"

namespace mb {

class SessionKeeper {
 public:
  // Past this much unacknowledged traffic the session is no longer kept: the server would not
  // keep that much of ours either.
  static constexpr std::size_t kMaxKeptBytes = 256 * 1024;
  // How often an acknowledgement goes out while in a room.
  static constexpr std::int64_t kAckIntervalUs = 1000 * 1000;

  // A new session: nothing kept, nothing counted.
  void Reset() { *this = SessionKeeper{}; }
  // Counting starts with Welcome (or Resumed) on each link and stops when the link goes.
  void LinkWelcomed() { welcomed_ = true; }
  void LinkLost() { welcomed_ = false; }

  static bool Counted(std::uint8_t kind) {
    switch (static_cast<wire::MessageKind>(kind)) {
      case wire::MessageKind::Hello:
      case wire::MessageKind::Resume:
      case wire::MessageKind::Ack:
      case wire::MessageKind::Welcome:
      case wire::MessageKind::Resumed:
      case wire::MessageKind::SessionToken:
      case wire::MessageKind::Acked: return false;
      default: return true;
    }
  }
  void Received(std::uint8_t kind) {
    if (welcomed_ && Counted(kind)) ++received_;
  }
  void Sent(const wire::Bytes& message) {
    if (message.empty() || !Counted(message[0])) return;
    ++sent_;
    if (!keeping_) return;
    kept_.push_back(message);
    keptBytes_ += message.size();
    if (keptBytes_ > kMaxKeptBytes) StopKeeping();
  }

  void Issued(const wire::SessionToken& token) {
    token_ = token.Token;
    graceMs_ = token.GraceMs;
  }
  const std::string& Token() const { return token_; }
  std::uint32_t GraceMs() const { return graceMs_; }
  std::uint32_t ReceivedCount() const { return received_; }

  // From entering a room until leaving it, what is sent is kept until acknowledged.
  void StartKeeping() {
    keeping_ = true;
    keptBase_ = sent_;
    kept_.clear();
    keptBytes_ = 0;
  }
  void StopKeeping() {
    keeping_ = false;
    kept_.clear();
    keptBytes_ = 0;
  }
  // A dropped link can be taken back: there is a token and nothing kept was let go.
  bool CanResume() const { return keeping_ && !token_.empty(); }
  // The token was refused or the grace window passed: this session is over.
  void Abandon() {
    token_.clear();
    StopKeeping();
  }

  // The server has every counted message of ours up to serverHad.
  void Acknowledged(std::uint32_t serverHad) {
    while (keptBase_ < serverHad && !kept_.empty()) {
      keptBytes_ -= kept_.front().size();
      kept_.pop_front();
      ++keptBase_;
    }
  }
  // After Resumed: whether the server's count is one we can continue from; then send() gets
  // each kept message the server never had, in order.
  template <class Send>
  bool ResendAfter(std::uint32_t serverHad, Send&& send) {
    if (serverHad < keptBase_ || serverHad > sent_) return false;
    Acknowledged(serverHad);
    for (const wire::Bytes& message : kept_) send(message);
    return true;
  }

  // An acknowledgement is due once a second while in a room, when there is news either way.
  bool AckDue(std::int64_t nowUs) const {
    return keeping_ && welcomed_ && nowUs - lastAckUs_ >= kAckIntervalUs && (received_ != lastAcked_ || !kept_.empty());
  }
  wire::Ack TakeAck(std::int64_t nowUs) {
    lastAckUs_ = nowUs;
    lastAcked_ = received_;
    return wire::Ack{received_};
  }

 private:
  std::string token_;
  std::uint32_t graceMs_ = 0;
  bool welcomed_ = false;
  std::uint32_t received_ = 0;
  std::uint32_t sent_ = 0;
  bool keeping_ = false;
  std::uint32_t keptBase_ = 0;  // the count of the first kept message
  std::deque<wire::Bytes> kept_;
  std::size_t keptBytes_ = 0;
  std::int64_t lastAckUs_ = 0;
  std::uint32_t lastAcked_ = 0;
};

}  // namespace mb
