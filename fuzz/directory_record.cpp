// Fuzz target: what a server reads back from the shared directory in Redis, which anyone who
// can write to the Redis controls. The input is a room's field, a NUL, then a value: it is read
// as a room record (what decodes must encode and decode again to the same room), as a paired
// ticket, and as a signed record; a record signed for one place must never verify in another.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "DirectoryScripts.h"
#include "RedisDirectoryRecords.h"

namespace {

bool Same(const mb::RoomRecord& a, const mb::RoomRecord& b) {
  return a.Version == b.Version && a.Name == b.Name && a.LobbyName == b.LobbyName && a.LobbyType == b.LobbyType &&
         a.Players == b.Players && a.MaxPlayers == b.MaxPlayers && a.Open == b.Open && a.Visible == b.Visible &&
         a.CreatedMs == b.CreatedMs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto nul = input.find('\0');
  const std::string_view field = input.substr(0, nul);
  const std::string_view value = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  mb::RoomRecord room;
  if (mb::DecodeRoomRecord(field, value, room)) {
    mb::RoomRecord again;
    const std::string encoded = mb::EncodeRoomRecord(room);
    const std::string field2 = mb::directory::RoomField(room.Version, room.Name);
    if (!mb::DecodeRoomRecord(field2, encoded, again) || !Same(room, again)) {
      std::abort();
    }
  }
  std::string name, address;
  if (mb::DecodeTicketPair(value, name, address) && mb::EncodeTicketPair(name, address) != value) std::abort();

  const mb::DirectorySigner signer("a key for the directory fuzz target");
  std::string_view payload;
  signer.Open(mb::RecordKind::Room, {"0123456789abcdef", field}, value, payload);
  const std::string signedValue = signer.Sign(mb::RecordKind::Room, {"0123456789abcdef", field}, value);
  if (!signer.Open(mb::RecordKind::Room, {"0123456789abcdef", field}, signedValue, payload) || payload != value) {
    std::abort();
  }
  // The same text in another instance's hash, under another field or as an instance record.
  if (signer.Open(mb::RecordKind::Room, {"fedcba9876543210", field}, signedValue, payload) ||
      signer.Open(mb::RecordKind::Room, {"0123456789abcdef", std::string(field) + "x"}, signedValue, payload) ||
      signer.Open(mb::RecordKind::Instance, {"0123456789abcdef"}, signedValue, payload)) {
    std::abort();
  }
  return 0;
}
