/*
 * Turns the directory's room records and ticket pairs into text and back, signs and checks them,
 * and loads the key for that. On the way out a record is encoded first and its text then goes
 * through Sign. On the way in Open comes first and hands back the payload, which the decoders then
 * parse. The decoders and the key reader fill their results only on success, so a caller's old
 * value survives a false return.
 */
#include "RedisDirectoryRecords.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

namespace mb {
namespace {

// SHA-256 gives 32 bytes, written as two hex digits apiece.
constexpr std::size_t kMacHex = 64;

// The next space-ended decimal of value from at, within [low, high]; at moves past its space.
template <class Number>
bool TakeNumber(std::string_view value, std::size_t& at, Number low, Number high, Number& out) {
  // A number has to be followed by a space, so one that runs to the end of the value fails, and
  // *end is read only when it lies inside the value. From "12 7 " at 0 this yields 12 and moves at
  // to 3.
  const char* first = value.data() + at;
  const char* last = value.data() + value.size();
  Number n{};
  const auto [end, error] = std::from_chars(first, last, n);
  if (error != std::errc() || end == first || end == last || *end != ' ' || n < low || n > high) return false;
  out = n;
  at = static_cast<std::size_t>(end - value.data()) + 1;
  return true;
}

}  // namespace

// The lobby name goes last because it is the one free text: it may hold spaces or be empty, and
// the reader takes whatever follows the sixth space.
std::string EncodeRoomRecord(const RoomRecord& r) {
  return std::to_string(r.LobbyType) + " " + std::to_string(r.Players) + " " + std::to_string(r.MaxPlayers) + " " +
         (r.Open ? "1" : "0") + " " + (r.Visible ? "1" : "0") + " " + std::to_string(r.CreatedMs) + " " + r.LobbyName;
}

// The field "3:1.0:arena" has its first colon at 1 and length 3, so the closing colon must be at
// 5; the version is "1.0" and the name "arena". The stated length lets a version contain colons
// itself.
bool DecodeRoomRecord(std::string_view field, std::string_view value, RoomRecord& r) {
  const auto colon = field.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + colon, length);
  if (error != std::errc() || end != field.data() + colon) return false;
  // The version, its closing colon and a name of at least one byte must all be in the field.
  const std::size_t rest = field.size() - colon - 1;
  // rest < 2 is tested before rest - 2 is computed, since the unsigned subtraction would wrap to a
  // huge number and let a bad length through.
  if (length == 0 || rest < 2 || length > rest - 2 || field[colon + 1 + length] != ':') return false;
  RoomRecord room;
  room.Version = std::string(field.substr(colon + 1, length));
  room.Name = std::string(field.substr(colon + 2 + length));

  std::size_t at = 0;
  int type = 0, open = 0, visible = 0;
  if (!TakeNumber(value, at, 0, 255, type) || !TakeNumber(value, at, 0, 255, room.Players) ||
      !TakeNumber(value, at, 1, 255, room.MaxPlayers) || !TakeNumber(value, at, 0, 1, open) ||
      !TakeNumber(value, at, 0, 1, visible) ||
      !TakeNumber<std::int64_t>(value, at, 0, INT64_MAX, room.CreatedMs)) {
    return false;
  }
  room.LobbyType = static_cast<std::uint8_t>(type);
  room.Open = open != 0;
  room.Visible = visible != 0;
  room.LobbyName = std::string(value.substr(at));
  // Assigned only now, so a record that fails halfway leaves r as it was.
  r = std::move(room);
  return true;
}

std::string EncodeTicketPair(const std::string& room, const std::string& address) { return room + "\n" + address; }

// Splits at the first newline and refuses a value in which either side of it is empty.
bool DecodeTicketPair(std::string_view value, std::string& room, std::string& address) {
  const auto newline = value.find('\n');
  if (newline == std::string_view::npos || newline == 0 || newline + 1 == value.size()) return false;
  room = std::string(value.substr(0, newline));
  address = std::string(value.substr(newline + 1));
  return true;
}

// Every part goes in with its length, so that no two different records sign the same bytes.
std::string DirectorySigner::Mac(RecordKind kind, std::initializer_list<std::string_view> where,
                                 std::string_view payload) const {
  // For kind Room, places "ab" and "c" and payload "d" the message is "12:ab1:c1:d"; with "a" and
  // "bc" it would be "11:a2:bc1:d".
  std::string message(1, static_cast<char>('0' + static_cast<int>(kind)));
  auto add = [&message](std::string_view part) {
    message += std::to_string(part.size());
    message += ':';
    message += part;
  };
  for (std::string_view part : where) add(part);
  add(payload);
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int size = 0;
  HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), mac.data(), &size);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[mac[i] >> 4];
    hex += kDigits[mac[i] & 15];
  }
  return hex;
}

std::string DirectorySigner::Sign(RecordKind kind, std::initializer_list<std::string_view> where,
                                  std::string_view payload) const {
  if (!Signing()) return std::string(payload);
  return Mac(kind, where, payload) + " " + std::string(payload);
}

// On success payload is a view into value, so it must not outlive the text that value points to.
bool DirectorySigner::Open(RecordKind kind, std::initializer_list<std::string_view> where, std::string_view value,
                           std::string_view& payload) const {
  if (!Signing()) {
    payload = value;
    return true;
  }
  // The shortest signed value is 65 bytes, the digits and the space, which carries an empty
  // payload.
  if (value.size() < kMacHex + 1 || value[kMacHex] != ' ') return false;
  const std::string_view rest = value.substr(kMacHex + 1);
  const std::string expected = Mac(kind, where, rest);
  // CRYPTO_memcmp takes the same time wherever the digits differ, so the timing does not tell how
  // many of them matched.
  if (CRYPTO_memcmp(expected.data(), value.data(), kMacHex) != 0) return false;
  payload = rest;
  return true;
}

bool ReadDirectoryKey(const std::string& path, std::string& key, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot read the directory key file " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Measured after the line breaks are gone, so a key of 15 characters and a newline is still too
  // short.
  if (text.size() < kMinDirectoryKeyBytes) {
    why = "the directory key file " + path + " holds " + std::to_string(text.size()) +
          " bytes; the key needs at least " + std::to_string(kMinDirectoryKeyBytes) +
          " (for example: openssl rand -hex 32 > " + path + ")";
    return false;
  }
  key = std::move(text);
  return true;
}

}  // namespace mb
