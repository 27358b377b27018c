#pragma once
// One struct per message, with its encoder and decoder. A message is one transport packet: the
// kind byte, then the fields in the order declared here. Decoders take the reader positioned
// after the kind byte and require the message to end exactly after its last field.

#include <cstdint>
#include <string>
#include <vector>

#include "net/CallArgs.h"
#include "net/Protocol.h"
#include "net/Wire.h"

namespace mb {
namespace wire {

using Bytes = std::vector<std::uint8_t>;

struct Hello {
  std::uint16_t Protocol = kProtocolVersion;
  std::string GameVersion;
  std::string Nickname;
};

struct Welcome {
  std::uint16_t Protocol = kProtocolVersion;
  std::uint32_t MaxMessageBytes = 0;
  std::uint16_t MaxStringLength = 0;
  std::uint16_t MaxArrayLength = 0;
  std::uint8_t MaxArguments = 0;
  std::uint32_t MessagesPerSecond = 0;
  std::uint32_t MessageBurst = 0;
};

// The first message of a connection that takes back a dropped session. Received counts the
// server's counted messages the client had taken in when its link dropped; Room names the room
// it was in, so that another server of the service can send it to the one that holds it.
struct Resume {
  std::uint16_t Protocol = kProtocolVersion;
  std::string GameVersion;
  std::string Nickname;
  std::string Token;
  std::uint32_t Received = 0;
  std::string Room;
};

// The answer to a Resume that worked: how many of the client's counted messages the server had
// handled, so the client sends the rest again.
struct Resumed {
  std::uint32_t Received = 0;
};

// The token that takes this session back after a drop, good once, within GraceMs of the drop.
struct SessionToken {
  std::string Token;
  std::uint32_t GraceMs = 0;
};

struct Ack {
  std::uint32_t Received = 0;
};

struct Acked {
  std::uint32_t Received = 0;
};

struct JoinLobby {
  std::string Name;
  std::uint8_t Type = 0;
};

struct LobbyJoined {
  std::string Name;
  std::uint8_t Type = 0;
};

struct CreateRoom {
  std::string Name;
  std::uint8_t MaxPlayers = 2;
  bool Visible = true;
  bool Open = true;
  std::string LobbyName;
  std::uint8_t LobbyType = 0;
};

struct JoinRoom {
  std::string Name;
};

struct SetNickname {
  std::string Nickname;
};

struct Call {
  CallTarget Target = CallTarget::Others;
  std::int32_t TargetActor = 0;
  std::string Name;
  CallArgs Args;
};

// Starts (Search) or ends the calling player's quick-match search.
struct QuickMatch {
  bool Search = true;
};

// The room a request asked for is held by another server of the same service: the client
// connects to Address ("host:port") and joins Room there.
struct Redirect {
  std::uint8_t Operation = 0;  // JoinRoom, QuickMatch or Resume
  std::string Room;
  std::string Address;
};

struct PlayerEntry {
  std::int32_t Actor = 0;
  std::string Nickname;
};

struct RoomJoined {
  bool Created = false;
  std::string Name;
  std::uint8_t MaxPlayers = 0;
  bool Visible = true;
  bool Open = true;
  std::int32_t LocalActor = 0;
  std::int32_t MasterActor = 0;
  std::vector<PlayerEntry> Players;
};

struct OperationFailed {
  std::uint8_t Operation = 0;
  ErrorCode Error = ErrorCode::None;
  std::string Message;
};

struct RoomListEntry {
  std::string Name;
  std::uint8_t PlayerCount = 0;
  std::uint8_t MaxPlayers = 0;
  bool Open = true;
  bool Removed = false;
};

struct RoomListUpdate {
  bool ReplaceAll = false;
  std::vector<RoomListEntry> Rooms;
};

struct PlayerEntered {
  PlayerEntry Player;
};

struct NicknameChanged {
  PlayerEntry Player;
};

struct PlayerLeft {
  std::int32_t Actor = 0;
};

struct MasterChanged {
  std::int32_t Actor = 0;
};

struct PlayerAway {
  std::int32_t Actor = 0;
  std::uint32_t GraceMs = 0;
};

struct PlayerBack {
  std::int32_t Actor = 0;
};

struct CallDelivered {
  std::int32_t Sender = 0;
  std::string Name;
  CallArgs Args;
};

// Encoders append one whole message, kind byte first.
void Encode(Bytes& out, const Hello& m);
void Encode(Bytes& out, const Welcome& m);
void Encode(Bytes& out, const Resume& m);
void Encode(Bytes& out, const Resumed& m);
void Encode(Bytes& out, const SessionToken& m);
void Encode(Bytes& out, const Ack& m);
void Encode(Bytes& out, const Acked& m);
void Encode(Bytes& out, const PlayerAway& m);
void Encode(Bytes& out, const PlayerBack& m);
void Encode(Bytes& out, const JoinLobby& m);
void Encode(Bytes& out, const LobbyJoined& m);
void Encode(Bytes& out, const CreateRoom& m);
void Encode(Bytes& out, const JoinRoom& m);
void Encode(Bytes& out, const SetNickname& m);
void Encode(Bytes& out, const Call& m);
void Encode(Bytes& out, const QuickMatch& m);
void Encode(Bytes& out, const Redirect& m);
void Encode(Bytes& out, const RoomJoined& m);
void Encode(Bytes& out, const OperationFailed& m);
void Encode(Bytes& out, const RoomListUpdate& m);
void Encode(Bytes& out, const PlayerEntered& m);
void Encode(Bytes& out, const PlayerLeft& m);
void Encode(Bytes& out, const MasterChanged& m);
void Encode(Bytes& out, const NicknameChanged& m);
void Encode(Bytes& out, const CallDelivered& m);
// Messages without fields (LeaveLobby, LobbyLeft, LeaveRoom, RoomLeft).
void EncodeEmpty(Bytes& out, MessageKind kind);

bool Decode(ByteReader& in, Hello& m, const Limits& limits);
bool Decode(ByteReader& in, Welcome& m, const Limits& limits);
bool Decode(ByteReader& in, Resume& m, const Limits& limits);
bool Decode(ByteReader& in, Resumed& m, const Limits& limits);
bool Decode(ByteReader& in, SessionToken& m, const Limits& limits);
bool Decode(ByteReader& in, Ack& m, const Limits& limits);
bool Decode(ByteReader& in, Acked& m, const Limits& limits);
bool Decode(ByteReader& in, PlayerAway& m, const Limits& limits);
bool Decode(ByteReader& in, PlayerBack& m, const Limits& limits);
bool Decode(ByteReader& in, JoinLobby& m, const Limits& limits);
bool Decode(ByteReader& in, LobbyJoined& m, const Limits& limits);
bool Decode(ByteReader& in, CreateRoom& m, const Limits& limits);
bool Decode(ByteReader& in, JoinRoom& m, const Limits& limits);
bool Decode(ByteReader& in, SetNickname& m, const Limits& limits);
bool Decode(ByteReader& in, Call& m, const Limits& limits);
bool Decode(ByteReader& in, QuickMatch& m, const Limits& limits);
bool Decode(ByteReader& in, Redirect& m, const Limits& limits);
bool Decode(ByteReader& in, RoomJoined& m, const Limits& limits);
bool Decode(ByteReader& in, OperationFailed& m, const Limits& limits);
bool Decode(ByteReader& in, RoomListUpdate& m, const Limits& limits);
bool Decode(ByteReader& in, PlayerEntered& m, const Limits& limits);
bool Decode(ByteReader& in, NicknameChanged& m, const Limits& limits);
bool Decode(ByteReader& in, PlayerLeft& m, const Limits& limits);
bool Decode(ByteReader& in, MasterChanged& m, const Limits& limits);
bool Decode(ByteReader& in, CallDelivered& m, const Limits& limits);

// The fixed head of a Call (target and target actor); the server relays the rest unchanged.
bool DecodeCallHead(ByteReader& in, CallTarget& target, std::int32_t& targetActor);
// Validates a call's name and arguments without keeping them.
bool ScanCallBody(ByteReader& in, const Limits& limits);

}  // namespace wire
}  // namespace mb
