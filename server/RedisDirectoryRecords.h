#pragma once
// The text of what the directory keeps in Redis, and its signatures. Anyone who can write to
// the Redis can write anything into it, so every record read back is parsed with its bounds
// checked, and with a service key every instance, room and ticket record carries an
// HMAC-SHA-256 that binds it to the key it was written under: a record that does not verify
// is dropped, so a forged one can neither list a room nor send a player to its address.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "DirectoryChannel.h"

namespace mb {

// A room's record in its instance's hash: "type players max open visible created lobby".
std::string EncodeRoomRecord(const RoomRecord& room);
// Reads a room's field ("<length of version>:<version>:<name>") and its record; false for
// anything that is not exactly what EncodeRoomRecord and RoomField write.
bool DecodeRoomRecord(std::string_view field, std::string_view value, RoomRecord& room);

// A paired quick-match ticket's value: the room and the address of the instance holding it.
std::string EncodeTicketPair(const std::string& room, const std::string& address);
bool DecodeTicketPair(std::string_view value, std::string& room, std::string& address);

// What a record's signature binds it to besides its text, so that a record signed for one
// place cannot be copied into another.
enum class RecordKind : std::uint8_t { Instance, Room, Ticket };

class DirectorySigner {
 public:
  DirectorySigner() = default;  // no key: records are written and read as they are
  explicit DirectorySigner(std::string key) : key_(std::move(key)) {}

  bool Signing() const { return !key_.empty(); }
  // "<64 hex digits> <payload>" with a key, the payload alone without.
  std::string Sign(RecordKind kind, std::initializer_list<std::string_view> where, std::string_view payload) const;
  // The payload of a signed value that verifies (any value without a key); false otherwise.
  bool Open(RecordKind kind, std::initializer_list<std::string_view> where, std::string_view value,
            std::string_view& payload) const;

 private:
  std::string Mac(RecordKind kind, std::initializer_list<std::string_view> where, std::string_view payload) const;

  std::string key_;
};

// The service key from a file: its bytes without a trailing line break, at least
// kMinDirectoryKeyBytes of them. False with a one-line reason; the reason never holds the key.
inline constexpr std::size_t kMinDirectoryKeyBytes = 16;
bool ReadDirectoryKey(const std::string& path, std::string& key, std::string& why);

}  // namespace mb
