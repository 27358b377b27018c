/*
 * Holds the protocol's small helpers: names for kinds, errors and disconnect reasons, an address
 * parser and a hash over a game version's bytes. They keep no state between calls, and the name
 * functions answer "Unknown" for values they do not list.
 */
#include "net/Protocol.h"

namespace mb {
namespace wire {

// Takes the raw byte, not the enum, so a kind byte straight from a packet can be named before
// anyone has checked it.
const char* MessageKindName(std::uint8_t kind) {
  switch (static_cast<MessageKind>(kind)) {
    case MessageKind::Hello: return "Hello";
    case MessageKind::JoinLobby: return "JoinLobby";
    case MessageKind::LeaveLobby: return "LeaveLobby";
    case MessageKind::CreateRoom: return "CreateRoom";
    case MessageKind::JoinRoom: return "JoinRoom";
    case MessageKind::LeaveRoom: return "LeaveRoom";
    case MessageKind::SetNickname: return "SetNickname";
    case MessageKind::Call: return "Call";
    case MessageKind::QuickMatch: return "QuickMatch";
    case MessageKind::Resume: return "Resume";
    case MessageKind::Ack: return "Ack";
    case MessageKind::Welcome: return "Welcome";
    case MessageKind::LobbyJoined: return "LobbyJoined";
    case MessageKind::LobbyLeft: return "LobbyLeft";
    case MessageKind::RoomJoined: return "RoomJoined";
    case MessageKind::RoomLeft: return "RoomLeft";
    case MessageKind::Redirect: return "Redirect";
    case MessageKind::Resumed: return "Resumed";
    case MessageKind::SessionToken: return "SessionToken";
    case MessageKind::Acked: return "Acked";
    case MessageKind::OperationFailed: return "OperationFailed";
    case MessageKind::RoomListUpdate: return "RoomListUpdate";
    case MessageKind::PlayerEntered: return "PlayerEntered";
    case MessageKind::PlayerLeft: return "PlayerLeft";
    case MessageKind::MasterChanged: return "MasterChanged";
    case MessageKind::NicknameChanged: return "NicknameChanged";
    case MessageKind::CallDelivered: return "CallDelivered";
    case MessageKind::PlayerAway: return "PlayerAway";
    case MessageKind::PlayerBack: return "PlayerBack";
  }
  return "Unknown";
}

const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::None: return "None";
    case ErrorCode::Malformed: return "Malformed";
    case ErrorCode::MessageTooLarge: return "MessageTooLarge";
    case ErrorCode::StringTooLong: return "StringTooLong";
    case ErrorCode::ArrayTooLong: return "ArrayTooLong";
    case ErrorCode::TooManyArguments: return "TooManyArguments";
    case ErrorCode::RateLimited: return "RateLimited";
    case ErrorCode::NotReady: return "NotReady";
    case ErrorCode::NotInRoom: return "NotInRoom";
    case ErrorCode::AlreadyInRoom: return "AlreadyInRoom";
    case ErrorCode::RoomNotFound: return "RoomNotFound";
    case ErrorCode::RoomFull: return "RoomFull";
    case ErrorCode::RoomClosed: return "RoomClosed";
    case ErrorCode::RoomExists: return "RoomExists";
    case ErrorCode::UnknownActor: return "UnknownActor";
    case ErrorCode::InvalidArgument: return "InvalidArgument";
    case ErrorCode::ResumeRefused: return "ResumeRefused";
    case ErrorCode::RoomUnreachable: return "RoomUnreachable";
  }
  return "Unknown";
}

const char* DisconnectReasonName(DisconnectReason reason) {
  switch (reason) {
    case DisconnectReason::None: return "None";
    case DisconnectReason::ServerFull: return "ServerFull";
    case DisconnectReason::VersionMismatch: return "VersionMismatch";
    case DisconnectReason::ProtocolMismatch: return "ProtocolMismatch";
    case DisconnectReason::Malformed: return "Malformed";
    case DisconnectReason::RateLimited: return "RateLimited";
    case DisconnectReason::Backlog: return "Backlog";
    case DisconnectReason::ServerShutdown: return "ServerShutdown";
    case DisconnectReason::HelloTimeout: return "HelloTimeout";
    case DisconnectReason::Replaced: return "Replaced";
  }
  return "Unknown";
}

// Splits at the last colon, so a host may contain colons itself: "::1:80" gives host "::1" and
// port 80. Both outputs are written only on success; after false they hold what they held before.
bool SplitAddress(const std::string& text, std::string& host, std::uint16_t& port) {
  const auto colon = text.rfind(':');
  // Refuses a missing colon, an empty host, an empty port and a port of more than five digits. For
  // "host:65535" the size is 10 and the colon is at 4, so the difference is 6 and passes. Five
  // digits reach at most 99999, so the sum below cannot overflow.
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() || text.size() - colon > 6) return false;
  unsigned value = 0;
  for (std::size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  // Five digits can still exceed a 16-bit port, so this check must come before the narrowing cast:
  // 65536 would otherwise turn into 0.
  if (value < 1 || value > 65535) return false;
  host = text.substr(0, colon);
  port = static_cast<std::uint16_t>(value);
  return true;
}

// This is 32-bit FNV-1a: each byte is mixed in by XOR before the multiply, and the product wraps
// modulo 2^32. Empty input returns the starting value unchanged. Peers that compare hashes need
// the same constants and order.
std::uint32_t GameVersionHash(const char* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) {
    // The cast keeps a byte above 127 from being sign-extended where char is signed, which would
    // give different hashes on different platforms.
    hash ^= static_cast<std::uint8_t>(data[i]);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace wire
}  // namespace mb
