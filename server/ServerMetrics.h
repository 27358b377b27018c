#pragma once
// The room server's running figures for its metrics endpoint: relaxed atomics that the room
// logic bumps under its own lock and any thread may read without one. A reading is a set of
// independent figures, not one consistent snapshot.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "net/Protocol.h"

namespace mb {

// Why a request or a connection was refused. The first slots are the error codes a client
// reads in its failed operation; the last two are connections turned away before a session.
enum class Refusal : std::uint8_t {
  ServerFull = 18,
  ShuttingDown = 19,
};
constexpr std::size_t kRefusalSlots = 20;
constexpr std::size_t kCloseSlots = 10;  // one per disconnect reason
static_assert(static_cast<std::size_t>(wire::ErrorCode::RoomUnreachable) + 1 == static_cast<std::size_t>(Refusal::ServerFull),
              "a new error code needs a refusal slot and a label");
static_assert(static_cast<std::size_t>(wire::DisconnectReason::Replaced) + 1 == kCloseSlots,
              "a new disconnect reason needs a close slot and a label");

// Why the web port let a TCP connection go before it carried a player: turned away at once
// (too many from its address, or in all), or its request's headers too slow to come.
enum class WebRefusal : std::uint8_t { FromAddress, AllConnections, HeaderDeadline };
constexpr std::size_t kWebRefusalSlots = 3;

// Whether the shared room directory is in use and reachable.
enum class DirectoryHealth : int { Off = 0, Up = 1, Down = 2 };

struct ServerMetrics {
  std::atomic<std::int64_t> Connections{0};  // sessions open, welcomed or not
  std::atomic<std::int64_t> Players{0};      // sessions past the hello
  std::atomic<std::int64_t> Rooms{0};
  std::atomic<std::uint64_t> PlayersWelcomed{0};
  std::atomic<std::uint64_t> RoomsCreated{0};
  std::atomic<std::uint64_t> CallsRelayed{0};
  std::array<std::atomic<std::uint64_t>, kRefusalSlots> Refusals{};
  // Connections the server closed, by the reason it gave.
  std::array<std::atomic<std::uint64_t>, kCloseSlots> Closes{};
  std::array<std::atomic<std::uint64_t>, kWebRefusalSlots> WebRefusals{};  // by WebRefusal
  std::atomic<DirectoryHealth> Directory{DirectoryHealth::Off};
  std::atomic<std::uint64_t> DirectoryOutages{0};  // times it went from up to unreachable
  std::atomic<std::uint64_t> DirectoryRefused{0};  // records read from it that did not verify or parse
  std::atomic<std::int64_t> RemoteRooms{0};        // other instances' rooms in the lists
  std::atomic<std::uint64_t> Redirects{0};         // requests sent on to another instance
  std::atomic<std::uint64_t> QuickPairs{0};        // quick-match pairs made here
  std::atomic<std::int64_t> PlayersAway{0};        // places held for players whose link dropped
  std::atomic<std::uint64_t> Resumes{0};           // sessions taken back over a new link

  static void Add(std::atomic<std::int64_t>& gauge, std::int64_t by) { gauge.fetch_add(by, std::memory_order_relaxed); }
  static void Count(std::atomic<std::uint64_t>& counter) { counter.fetch_add(1, std::memory_order_relaxed); }
  void Refused(wire::ErrorCode code) { CountSlot(Refusals, static_cast<std::size_t>(code)); }
  void Refused(Refusal why) { CountSlot(Refusals, static_cast<std::size_t>(why)); }
  void Closed(wire::DisconnectReason reason) { CountSlot(Closes, static_cast<std::size_t>(reason)); }
  void Refused(WebRefusal why) { CountSlot(WebRefusals, static_cast<std::size_t>(why)); }

 private:
  template <std::size_t N>
  static void CountSlot(std::array<std::atomic<std::uint64_t>, N>& slots, std::size_t slot) {
    if (slot < N) Count(slots[slot]);
  }
};

// The label a refusal slot goes by, or nullptr for a slot that never counts.
inline const char* RefusalLabel(std::size_t slot) {
  static constexpr std::array<const char*, kRefusalSlots> kLabels = {
      nullptr,          "malformed",   "message_too_large", "string_too_long", "array_too_long",
      "too_many_arguments", "rate_limited", "not_ready",       "not_in_room",     "already_in_room",
      "room_not_found", "room_full",   "room_closed",       "room_exists",     "unknown_actor",
      "invalid_argument", "resume_refused", nullptr,    "server_full",     "shutting_down"};
  return slot < kLabels.size() ? kLabels[slot] : nullptr;
}

inline const char* CloseLabel(std::size_t slot) {
  static constexpr std::array<const char*, kCloseSlots> kLabels = {
      nullptr,     "server_full", "version_mismatch", "protocol_mismatch", "malformed",
      "rate_limited", "backlog",  "server_shutdown",  "hello_timeout",     "replaced"};
  return slot < kLabels.size() ? kLabels[slot] : nullptr;
}

inline const char* WebRefusalLabel(std::size_t slot) {
  static constexpr std::array<const char*, kWebRefusalSlots> kLabels = {"too_many_from_address",
                                                                        "too_many_connections", "header_deadline"};
  return slot < kLabels.size() ? kLabels[slot] : nullptr;
}

}  // namespace mb
