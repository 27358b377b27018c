/*
 * Adds up messages, bytes and calls in both directions while enabled, along with the longest
 * pauses between passes and the longest callbacks. The recording methods do nothing while
 * disabled, so the figures stay put until the next enabling or Reset. Snapshot turns them into a
 * TrafficStats without changing them, cutting microseconds down to whole milliseconds.
 */
#include "net/TrafficStats.h"

#include <sstream>

namespace mb {
namespace {

std::int32_t ToMs(std::int64_t us) { return static_cast<std::int32_t>(us / 1000); }

std::int32_t Clamp32(std::int64_t value) {
  return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

}  // namespace

// Only a change of state acts: enabling starts a fresh count, enabling again keeps the running
// one, and disabling notes the time at which Snapshot's clock stops.
void TrafficCounter::SetEnabled(bool enabled, std::int64_t nowUs, std::int64_t resentSoFar) {
  if (enabled && !enabled_) {
    Reset(nowUs, resentSoFar);
  } else if (!enabled && enabled_) {
    stopUs_ = nowUs;
  }
  enabled_ = enabled;
}

void TrafficCounter::Reset(std::int64_t nowUs, std::int64_t resentSoFar) {
  // The assignment below would switch counting off, so the flag is carried across it. It also puts
  // the last-pass times back to -1, so the first pass afterwards measures no gap.
  const bool enabled = enabled_;
  *this = TrafficCounter{};
  enabled_ = enabled;
  startUs_ = nowUs;
  stopUs_ = nowUs;
  resentBase_ = resentSoFar;
}

void TrafficCounter::CountSent(bool isCall, std::size_t bytes) {
  if (!enabled_) return;
  ++out_.Messages;
  out_.Bytes += static_cast<std::int64_t>(bytes);
  if (isCall) ++out_.Calls;
}

void TrafficCounter::CountReceived(bool isCall, bool isResponse, std::size_t bytes) {
  if (!enabled_) return;
  ++in_.Messages;
  in_.Bytes += static_cast<std::int64_t>(bytes);
  if (isCall) ++in_.Calls;
  if (isResponse) ++in_.Responses;
}

void TrafficCounter::CountDropped() {
  if (enabled_) ++in_.Dropped;
}

void TrafficCounter::SendPass(std::int64_t nowUs) {
  if (!enabled_) return;
  // Passes at 1000, 5000 and 6000 us leave 4000 here, which Snapshot shows as 4 ms.
  if (lastSendUs_ >= 0 && nowUs - lastSendUs_ > longestSendGapUs_) longestSendGapUs_ = nowUs - lastSendUs_;
  lastSendUs_ = nowUs;
}

void TrafficCounter::DispatchPass(std::int64_t nowUs) {
  if (!enabled_) return;
  if (lastDispatchUs_ >= 0 && nowUs - lastDispatchUs_ > longestDispatchGapUs_) {
    longestDispatchGapUs_ = nowUs - lastDispatchUs_;
  }
  lastDispatchUs_ = nowUs;
}

void TrafficCounter::EventCallback(std::uint8_t code, std::int64_t durationUs) {
  // With >=, the later of two equally long callbacks gives the code, and even a duration of 0
  // records one.
  if (enabled_ && durationUs >= longestEventUs_) {
    longestEventUs_ = durationUs;
    longestEventCode_ = code;
  }
}

void TrafficCounter::ResponseCallback(std::uint8_t code, std::int64_t durationUs) {
  if (enabled_ && durationUs >= longestResponseUs_) {
    longestResponseUs_ = durationUs;
    longestResponseCode_ = code;
  }
}

TrafficStats TrafficCounter::Snapshot(std::int64_t nowUs, const LinkStats& link) const {
  TrafficStats s;
  s.MessagesOut = Clamp32(out_.Messages);
  s.MessagesIn = Clamp32(in_.Messages);
  s.MessagesTotal = Clamp32(out_.Messages + in_.Messages);
  s.ElapsedMs = ((enabled_ ? nowUs : stopUs_) - startUs_) / 1000;
  std::ostringstream incoming;
  // Events are not counted themselves but are what remains: 10 messages with 3 calls and 2
  // responses make 5 events.
  incoming << "Messages: " << in_.Messages << " | Bytes: " << in_.Bytes << " | Calls: " << in_.Calls
           << " | Events: " << (in_.Messages - in_.Calls - in_.Responses) << " | Responses: " << in_.Responses
           << " | Dropped: " << in_.Dropped;
  s.IncomingSummary = incoming.str();
  std::ostringstream outgoing;
  outgoing << "Messages: " << out_.Messages << " | Bytes: " << out_.Bytes << " | Calls: " << out_.Calls
           << " | Operations: " << (out_.Messages - out_.Calls);
  s.OutgoingSummary = outgoing.str();
  s.LongestDeltaBetweenSendingMs = ToMs(longestSendGapUs_);
  s.LongestDeltaBetweenDispatchingMs = ToMs(longestDispatchGapUs_);
  s.LongestEventCallbackMs = ToMs(longestEventUs_);
  s.LongestEventCallbackCode = longestEventCode_;
  s.LongestOpResponseCallbackMs = ToMs(longestResponseUs_);
  s.LongestOpResponseCallbackCode = longestResponseCode_;
  s.RoundTripTimeMs = link.RoundTripTimeMs;
  s.RoundTripTimeVarianceMs = link.RoundTripTimeVarianceMs;
  // The transport's count runs on across resets: 40 at the reset and 47 now give 7.
  s.ResentReliableCommands = link.ResentReliableCommands - resentBase_;
  return s;
}

}  // namespace mb
