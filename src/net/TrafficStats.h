#pragma once
// What a client counts about its connection since its statistics were enabled or reset.

#include <cstdint>
#include <string>

namespace mb {

struct TrafficStats {
  std::int32_t MessagesOut = 0;
  std::int32_t MessagesIn = 0;
  std::int32_t MessagesTotal = 0;
  std::int64_t ElapsedMs = 0;
  std::string IncomingSummary;
  std::string OutgoingSummary;
  std::int32_t LongestDeltaBetweenSendingMs = 0;
  std::int32_t LongestDeltaBetweenDispatchingMs = 0;
  std::int32_t LongestEventCallbackMs = 0;
  std::uint8_t LongestEventCallbackCode = 0;
  std::int32_t LongestOpResponseCallbackMs = 0;
  std::uint8_t LongestOpResponseCallbackCode = 0;
  std::int32_t RoundTripTimeMs = 0;
  std::int32_t RoundTripTimeVarianceMs = 0;
  std::int64_t ResentReliableCommands = 0;
};

// Round-trip figures and resends as the transport keeps them (cumulative resends).
struct LinkStats {
  std::int32_t RoundTripTimeMs = 0;
  std::int32_t RoundTripTimeVarianceMs = 0;
  std::int64_t ResentReliableCommands = 0;
};

// The counting behind TrafficStats. Times are microseconds of a steady clock.
class TrafficCounter {
 public:
  void SetEnabled(bool enabled, std::int64_t nowUs, std::int64_t resentSoFar);
  bool Enabled() const { return enabled_; }
  void Reset(std::int64_t nowUs, std::int64_t resentSoFar);

  void CountSent(bool isCall, std::size_t bytes);
  void CountReceived(bool isCall, bool isResponse, std::size_t bytes);
  void CountDropped();
  void SendPass(std::int64_t nowUs);
  void DispatchPass(std::int64_t nowUs);
  void EventCallback(std::uint8_t code, std::int64_t durationUs);
  void ResponseCallback(std::uint8_t code, std::int64_t durationUs);

  TrafficStats Snapshot(std::int64_t nowUs, const LinkStats& link) const;

 private:
  struct Direction {
    std::int64_t Messages = 0;
    std::int64_t Bytes = 0;
    std::int64_t Calls = 0;
    std::int64_t Responses = 0;
    std::int64_t Dropped = 0;
  };
  bool enabled_ = false;
  std::int64_t startUs_ = 0;
  std::int64_t stopUs_ = 0;  // when disabled: the elapsed time stands still
  std::int64_t resentBase_ = 0;
  Direction in_;
  Direction out_;
  std::int64_t lastSendUs_ = -1;
  std::int64_t lastDispatchUs_ = -1;
  std::int64_t longestSendGapUs_ = 0;
  std::int64_t longestDispatchGapUs_ = 0;
  std::int64_t longestEventUs_ = 0;
  std::uint8_t longestEventCode_ = 0;
  std::int64_t longestResponseUs_ = 0;
  std::uint8_t longestResponseCode_ = 0;
};

}  // namespace mb
