#pragma once
// The one clock of the room server's deadlines (peer timeouts, heartbeats, service ticks): steady
// milliseconds, never set back by a change of the wall clock.

#include <chrono>
#include <cstdint>

namespace mb {

inline std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace mb
