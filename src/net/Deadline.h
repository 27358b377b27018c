#pragma once
// One wait for an answer with a limit: what is awaited, since when, and when to give up. The
// owner checks it each time it polls, on whatever clock it polls with, so a wait needs no timer
// and a new wait simply takes the place of the last.

#include <cstdint>
#include <string>

namespace mb {

class Deadline {
 public:
  // what names the awaited answer in messages ("Welcome", "the opponent's first call").
  void Start(const char* what, std::int64_t nowUs, std::int64_t limitUs) {
    what_ = what;
    sinceUs_ = nowUs;
    limitUs_ = limitUs;
  }
  void Stop() { what_ = nullptr; }
  bool Waiting() const { return what_ != nullptr; }
  bool Awaits(const char* what) const { return what_ == what; }
  // The limit has passed while still waiting.
  bool Passed(std::int64_t nowUs) const { return what_ != nullptr && nowUs - sinceUs_ >= limitUs_; }
  // "no Welcome within 300 ms", for a message and the log.
  std::string Missed() const {
    return std::string("no ") + (what_ ? what_ : "answer") + " within " + std::to_string(limitUs_ / 1000) + " ms";
  }

 private:
  const char* what_ = nullptr;
  std::int64_t sinceUs_ = 0;
  std::int64_t limitUs_ = 0;
};

}  // namespace mb
