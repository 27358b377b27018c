#pragma once
// The room server's running counters, for a metrics endpoint or a test to read from any
// thread: the room logic writes them under its lock, readers load them without one.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "net/Protocol.h"

namespace mb {

struct ServerMetrics {
  static constexpr std::size_t kErrorCodes = 16;  // every wire::ErrorCode below this

  std::atomic<std::int64_t> Players{0};          // welcomed sessions
  std::atomic<std::int64_t> Rooms{0};            // rooms held by this instance
  std::atomic<std::uint64_t> CallsRelayed{0};    // calls passed on, counted once per call
  std::array<std::atomic<std::uint64_t>, kErrorCodes> Refusals{};  // OperationFailed sent, by code
  std::atomic<std::uint64_t> Redirects{0};       // joins sent on to another instance
  std::atomic<std::uint64_t> QuickPairs{0};      // quick-match pairs made here

  // The shared directory: 1 up, 0 unreachable, -1 none configured.
  std::atomic<int> DirectoryUp{-1};
  std::atomic<std::uint64_t> DirectoryFailures{0};  // times it went from up to unreachable
  std::atomic<std::int64_t> RemoteRooms{0};         // rooms of other instances in the lists

  void CountRefusal(wire::ErrorCode code) {
    const auto index = static_cast<std::size_t>(code);
    if (index < kErrorCodes) Refusals[index].fetch_add(1, std::memory_order_relaxed);
  }
};

}  // namespace mb
