#pragma once
// The numbers that appear on the wire between a game client and the room server: message kinds,
// refusal codes, disconnect reasons and argument tags. docs/protocol.md describes every message.

#include <cstddef>
#include <cstdint>
#include <string>

namespace mb {
namespace wire {

constexpr std::uint16_t kProtocolVersion = 1;
// Longest game version string a client may present.
constexpr std::size_t kMaxGameVersionLength = 64;
// Longest server address ("host:port") a Redirect may carry.
constexpr std::size_t kMaxAddressLength = 255;
// A resume token: this many random bytes, written as twice as many lowercase hex digits.
constexpr std::size_t kResumeTokenBytes = 16;
constexpr std::size_t kResumeTokenLength = 2 * kResumeTokenBytes;

// First byte of every message. Requests from a client are below 0x80; replies and events from
// the server are 0x80 and up.
enum class MessageKind : std::uint8_t {
  Hello = 0x01,
  JoinLobby = 0x02,
  LeaveLobby = 0x03,
  CreateRoom = 0x04,
  JoinRoom = 0x05,
  LeaveRoom = 0x06,
  SetNickname = 0x07,
  Call = 0x08,
  QuickMatch = 0x09,
  // A hello that takes back a session whose link dropped (its resume token), instead of Hello.
  Resume = 0x0A,
  // How many counted messages the client has received, so the server can forget them.
  Ack = 0x0B,

  Welcome = 0x81,
  LobbyJoined = 0x82,
  LobbyLeft = 0x83,
  RoomJoined = 0x84,
  RoomLeft = 0x86,
  Redirect = 0x87,
  Resumed = 0x88,
  SessionToken = 0x89,
  // The answer to Ack: how many counted messages the server has taken in from the client.
  Acked = 0x8A,
  OperationFailed = 0x8F,

  RoomListUpdate = 0xA0,
  PlayerEntered = 0xA1,
  PlayerLeft = 0xA2,
  MasterChanged = 0xA3,
  NicknameChanged = 0xA4,
  CallDelivered = 0xA5,
  // A player's link dropped; the room holds the place for the milliseconds given.
  PlayerAway = 0xA6,
  PlayerBack = 0xA7,
};

// Why the server refused one request. Carried by OperationFailed; the connection stays open.
enum class ErrorCode : std::uint8_t {
  None = 0,
  Malformed = 1,
  MessageTooLarge = 2,
  StringTooLong = 3,
  ArrayTooLong = 4,
  TooManyArguments = 5,
  RateLimited = 6,
  NotReady = 7,
  NotInRoom = 8,
  AlreadyInRoom = 9,
  RoomNotFound = 10,
  RoomFull = 11,
  RoomClosed = 12,
  RoomExists = 13,
  UnknownActor = 14,
  InvalidArgument = 15,
  // A Resume the server cannot honour; the connection stays open for a fresh Hello.
  ResumeRefused = 16,
  // Never sent by the server: the client library's report of a join whose redirect led to a
  // server that could not be reached or did not answer in time.
  RoomUnreachable = 17,
};

// Why the server closed a connection: the 32-bit data word of the transport's disconnect.
enum class DisconnectReason : std::uint32_t {
  None = 0,
  ServerFull = 1,
  VersionMismatch = 2,
  ProtocolMismatch = 3,
  Malformed = 4,
  RateLimited = 5,
  Backlog = 6,
  ServerShutdown = 7,
  HelloTimeout = 8,
  // The session was taken back over a newer connection.
  Replaced = 9,
};

enum class CallTarget : std::uint8_t { Actor = 0, Others = 1, All = 2 };

enum class ArgTag : std::uint8_t { Int = 1, Float = 2, Bool = 3, IntArray = 4, String = 5 };

const char* MessageKindName(std::uint8_t kind);
const char* ErrorCodeName(ErrorCode code);
const char* DisconnectReasonName(DisconnectReason reason);

// Splits "host:port" (the port 1 to 65535); false when the text is not of that form.
bool SplitAddress(const std::string& text, std::string& host, std::uint16_t& port);

// FNV-1a over the game version; the transport's connect word, so a server can tell a client
// that lies about its version in the hello.
std::uint32_t GameVersionHash(const char* data, std::size_t size);

}  // namespace wire
}  // namespace mb
