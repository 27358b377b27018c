/*
 * Turns each message struct into packet bytes and back. An encoder appends the kind byte, then
 * writes the fields through a ByteWriter over the same buffer; the matching decoder reads the same
 * fields in the same order, so the two must change together. Reads are chained so that the first
 * failure ends the decode, which can leave the struct partly filled: use it only after a true
 * result. Text is read against a length bound, and a decoder succeeds only once End() accepts the
 * position after the last field. Meaning, such as whether a protocol number matches, is left to
 * the caller.
 */
#include "net/Messages.h"

namespace mb {
namespace wire {
namespace {

// Appends without clearing, so bytes already in the buffer stay in front. It has to run before any
// field is written, because the receiver picks the decoder by this byte.
void Kind(Bytes& out, MessageKind kind) { out.push_back(static_cast<std::uint8_t>(kind)); }

// Leaves out the End() check because an entry can sit inside a list; the calling decoder checks
// the end once, after its last entry.
bool ReadPlayer(ByteReader& in, PlayerEntry& p, const Limits& limits) {
  return in.I32(p.Actor, "actor") && in.Str(p.Nickname, limits.MaxStringLength, "nickname");
}

// Shared by RoomJoined, PlayerEntered and NicknameChanged, so a field added here changes all
// three. It also changes the smallest entry size that the player count check in RoomJoined relies
// on.
void WritePlayer(ByteWriter& w, const PlayerEntry& p) {
  w.I32(p.Actor);
  w.Str(p.Nickname);
}

}  // namespace

void Encode(Bytes& out, const Hello& m) {
  Kind(out, MessageKind::Hello);
  ByteWriter w(out);
  w.U16(m.Protocol);
  w.Str(m.GameVersion);
  w.Str(m.Nickname);
}

// The game version has its own fixed bound, while the nickname follows the limits passed in. The
// protocol number is only read here, not compared.
bool Decode(ByteReader& in, Hello& m, const Limits& limits) {
  return in.U16(m.Protocol, "protocol") && in.Str(m.GameVersion, kMaxGameVersionLength, "game version") &&
         in.Str(m.Nickname, limits.MaxStringLength, "nickname") && in.End();
}

void Encode(Bytes& out, const Welcome& m) {
  Kind(out, MessageKind::Welcome);
  ByteWriter w(out);
  w.U16(m.Protocol);
  w.U32(m.MaxMessageBytes);
  w.U16(m.MaxStringLength);
  w.U16(m.MaxArrayLength);
  w.U8(m.MaxArguments);
  w.U32(m.MessagesPerSecond);
  w.U32(m.MessageBurst);
}

// The limits parameter goes unused since every field is a plain number with no length to bound.
// The values are only stored; putting them into effect is up to the caller.
bool Decode(ByteReader& in, Welcome& m, const Limits&) {
  return in.U16(m.Protocol, "protocol") && in.U32(m.MaxMessageBytes, "max message bytes") &&
         in.U16(m.MaxStringLength, "max string length") && in.U16(m.MaxArrayLength, "max array length") &&
         in.U8(m.MaxArguments, "max arguments") && in.U32(m.MessagesPerSecond, "messages per second") &&
         in.U32(m.MessageBurst, "message burst") && in.End();
}

// Starts with the same three fields as Hello, then adds what is needed to find the old session and
// work out what was missed.
void Encode(Bytes& out, const Resume& m) {
  Kind(out, MessageKind::Resume);
  ByteWriter w(out);
  w.U16(m.Protocol);
  w.Str(m.GameVersion);
  w.Str(m.Nickname);
  w.Str(m.Token);
  w.U32(m.Received);
  w.Str(m.Room);
}

bool Decode(ByteReader& in, Resume& m, const Limits& limits) {
  return in.U16(m.Protocol, "protocol") && in.Str(m.GameVersion, kMaxGameVersionLength, "game version") &&
         in.Str(m.Nickname, limits.MaxStringLength, "nickname") && in.Str(m.Token, kResumeTokenLength, "token") &&
         in.U32(m.Received, "received") && in.Str(m.Room, limits.MaxStringLength, "room") && in.End();
}

void Encode(Bytes& out, const Resumed& m) {
  Kind(out, MessageKind::Resumed);
  // The temporary writer lasts until the end of this statement, which is enough for a single
  // field; messages with more fields keep a named one.
  ByteWriter(out).U32(m.Received);
}

bool Decode(ByteReader& in, Resumed& m, const Limits&) { return in.U32(m.Received, "received") && in.End(); }

void Encode(Bytes& out, const SessionToken& m) {
  Kind(out, MessageKind::SessionToken);
  ByteWriter w(out);
  w.Str(m.Token);
  w.U32(m.GraceMs);
}

bool Decode(ByteReader& in, SessionToken& m, const Limits&) {
  return in.Str(m.Token, kResumeTokenLength, "token") && in.U32(m.GraceMs, "grace") && in.End();
}

void Encode(Bytes& out, const Ack& m) {
  Kind(out, MessageKind::Ack);
  ByteWriter(out).U32(m.Received);
}

bool Decode(ByteReader& in, Ack& m, const Limits&) { return in.U32(m.Received, "received") && in.End(); }

// Ack, Acked and Resumed have identical bodies, one 32-bit count, so only the kind byte tells them
// apart.
void Encode(Bytes& out, const Acked& m) {
  Kind(out, MessageKind::Acked);
  ByteWriter(out).U32(m.Received);
}

bool Decode(ByteReader& in, Acked& m, const Limits&) { return in.U32(m.Received, "received") && in.End(); }

void Encode(Bytes& out, const PlayerAway& m) {
  Kind(out, MessageKind::PlayerAway);
  ByteWriter w(out);
  w.I32(m.Actor);
  w.U32(m.GraceMs);
}

bool Decode(ByteReader& in, PlayerAway& m, const Limits&) {
  return in.I32(m.Actor, "actor") && in.U32(m.GraceMs, "grace") && in.End();
}

void Encode(Bytes& out, const PlayerBack& m) {
  Kind(out, MessageKind::PlayerBack);
  ByteWriter(out).I32(m.Actor);
}

bool Decode(ByteReader& in, PlayerBack& m, const Limits&) { return in.I32(m.Actor, "actor") && in.End(); }

// A lobby's name and type: the body of both the request to join one and the answer.
template <class LobbyMessage>
void EncodeLobby(Bytes& out, MessageKind kind, const LobbyMessage& m) {
  // The kind comes from the caller and is the only thing that differs between a request and an
  // answer with the same name and type.
  Kind(out, kind);
  ByteWriter w(out);
  w.Str(m.Name);
  w.U8(m.Type);
}

template <class LobbyMessage>
bool DecodeLobby(ByteReader& in, LobbyMessage& m, const Limits& limits) {
  // Type stays a raw byte: any value from 0 to 255 decodes, and deciding which lobby types exist
  // is the caller's part.
  return in.Str(m.Name, limits.MaxStringLength, "lobby name") && in.U8(m.Type, "lobby type") && in.End();
}

void Encode(Bytes& out, const JoinLobby& m) { EncodeLobby(out, MessageKind::JoinLobby, m); }
bool Decode(ByteReader& in, JoinLobby& m, const Limits& limits) { return DecodeLobby(in, m, limits); }
void Encode(Bytes& out, const LobbyJoined& m) { EncodeLobby(out, MessageKind::LobbyJoined, m); }
bool Decode(ByteReader& in, LobbyJoined& m, const Limits& limits) { return DecodeLobby(in, m, limits); }

void Encode(Bytes& out, const CreateRoom& m) {
  Kind(out, MessageKind::CreateRoom);
  ByteWriter w(out);
  w.Str(m.Name);
  w.U8(m.MaxPlayers);
  w.Bool(m.Visible);
  w.Bool(m.Open);
  w.Str(m.LobbyName);
  w.U8(m.LobbyType);
}

// MaxPlayers accepts any byte, 0 included, so a sensible room size has to be enforced after
// decoding.
bool Decode(ByteReader& in, CreateRoom& m, const Limits& limits) {
  return in.Str(m.Name, limits.MaxStringLength, "room name") && in.U8(m.MaxPlayers, "max players") &&
         in.Bool(m.Visible, "visible") && in.Bool(m.Open, "open") &&
         in.Str(m.LobbyName, limits.MaxStringLength, "lobby name") && in.U8(m.LobbyType, "lobby type") &&
         in.End();
}

void Encode(Bytes& out, const JoinRoom& m) {
  Kind(out, MessageKind::JoinRoom);
  ByteWriter(out).Str(m.Name);
}

bool Decode(ByteReader& in, JoinRoom& m, const Limits& limits) {
  return in.Str(m.Name, limits.MaxStringLength, "room name") && in.End();
}

void Encode(Bytes& out, const QuickMatch& m) {
  Kind(out, MessageKind::QuickMatch);
  ByteWriter(out).Bool(m.Search);
}

bool Decode(ByteReader& in, QuickMatch& m, const Limits&) { return in.Bool(m.Search, "search") && in.End(); }

void Encode(Bytes& out, const Redirect& m) {
  Kind(out, MessageKind::Redirect);
  ByteWriter w(out);
  w.U8(m.Operation);
  w.Str(m.Room);
  w.Str(m.Address);
}

// Address is bounded by its own constant, not by the string limit, and is kept as text; splitting
// it into host and port is a separate step.
bool Decode(ByteReader& in, Redirect& m, const Limits& limits) {
  return in.U8(m.Operation, "operation") && in.Str(m.Room, limits.MaxStringLength, "room name") &&
         in.Str(m.Address, kMaxAddressLength, "address") && in.End();
}

void Encode(Bytes& out, const SetNickname& m) {
  Kind(out, MessageKind::SetNickname);
  ByteWriter(out).Str(m.Nickname);
}

bool Decode(ByteReader& in, SetNickname& m, const Limits& limits) {
  return in.Str(m.Nickname, limits.MaxStringLength, "nickname") && in.End();
}

// Target and actor come first and have a fixed size, one byte plus four, so DecodeCallHead can
// read them without touching the name or arguments. The actor is written for every target, even
// when the call is not aimed at one player.
void Encode(Bytes& out, const Call& m) {
  Kind(out, MessageKind::Call);
  ByteWriter w(out);
  w.U8(static_cast<std::uint8_t>(m.Target));
  w.I32(m.TargetActor);
  w.Str(m.Name);
  w.Args(m.Args);
}

// Leaves the reader at the call name, where either ScanCallBody or the rest of the full decoder
// carries on.
bool DecodeCallHead(ByteReader& in, CallTarget& target, std::int32_t& targetActor) {
  std::uint8_t raw = 0;
  if (!in.U8(raw, "call target")) {
    return false;
  }
  // The check comes before the cast so that an unlisted number never becomes a CallTarget. It
  // relies on All being the highest value: a target added above it is refused until this bound
  // moves.
  if (raw > static_cast<std::uint8_t>(CallTarget::All)) {
    return in.Fail(ErrorCode::Malformed, "call target");
  }
  target = static_cast<CallTarget>(raw);
  return in.I32(targetActor, "target actor");
}

// Continues on the reader that DecodeCallHead has advanced. The null argument list means the
// arguments are checked but not collected. Keep its limits equal to those in the Call decoder
// below, so both accept the same bodies.
bool ScanCallBody(ByteReader& in, const Limits& limits) {
  return in.SkipStr(limits.MaxStringLength, "call name") && in.Args(nullptr, limits) && in.End();
}

bool Decode(ByteReader& in, Call& m, const Limits& limits) {
  return DecodeCallHead(in, m.Target, m.TargetActor) && in.Str(m.Name, limits.MaxStringLength, "call name") &&
         in.Args(&m.Args, limits) && in.End();
}

void Encode(Bytes& out, const RoomJoined& m) {
  Kind(out, MessageKind::RoomJoined);
  ByteWriter w(out);
  w.Bool(m.Created);
  w.Str(m.Name);
  w.U8(m.MaxPlayers);
  w.Bool(m.Visible);
  w.Bool(m.Open);
  w.I32(m.LocalActor);
  w.I32(m.MasterActor);
  // The count travels in 16 bits, so the list must hold no more than 65535 players for the count
  // to match the entries that follow.
  w.U16(static_cast<std::uint16_t>(m.Players.size()));
  for (const PlayerEntry& p : m.Players) {
    WritePlayer(w, p);
  }
}

bool Decode(ByteReader& in, RoomJoined& m, const Limits& limits) {
  std::uint16_t count = 0;
  if (!(in.Bool(m.Created, "created") && in.Str(m.Name, limits.MaxStringLength, "room name") &&
        in.U8(m.MaxPlayers, "max players") && in.Bool(m.Visible, "visible") && in.Bool(m.Open, "open") &&
        in.I32(m.LocalActor, "local actor") && in.I32(m.MasterActor, "master actor") &&
        in.U16(count, "player count"))) {
    return false;
  }
  // Each entry takes at least six bytes; a count the packet cannot hold is refused before any
  // allocation.
  if (std::size_t{count} * 6 > in.Remaining()) {
    // With 100 bytes left, a count of 16 needs 96 and goes on, while 17 needs 102 and ends here.
    return in.Fail(ErrorCode::Malformed, "player count");
  }
  m.Players.resize(count);
  for (PlayerEntry& p : m.Players) {
    if (!ReadPlayer(in, p, limits)) {
      return false;
    }
  }
  return in.End();
}

void Encode(Bytes& out, const OperationFailed& m) {
  Kind(out, MessageKind::OperationFailed);
  ByteWriter w(out);
  w.U8(m.Operation);
  w.U8(static_cast<std::uint8_t>(m.Error));
  w.Str(m.Message);
}

bool Decode(ByteReader& in, OperationFailed& m, const Limits& limits) {
  std::uint8_t code = 0;
  if (!(in.U8(m.Operation, "operation") && in.U8(code, "error code") &&
        in.Str(m.Message, limits.MaxStringLength, "message"))) {
    return false;
  }
  // Unlike a call target, the code is not range checked: a value this build does not list still
  // decodes, and ErrorCodeName shows it as "Unknown". The assignment waits until all three reads
  // have succeeded.
  m.Error = static_cast<ErrorCode>(code);
  return in.End();
}

void Encode(Bytes& out, const RoomListUpdate& m) {
  Kind(out, MessageKind::RoomListUpdate);
  ByteWriter w(out);
  w.Bool(m.ReplaceAll);
  w.U16(static_cast<std::uint16_t>(m.Rooms.size()));
  for (const RoomListEntry& r : m.Rooms) {
    w.Str(r.Name);
    w.U8(r.PlayerCount);
    w.U8(r.MaxPlayers);
    w.Bool(r.Open);
    w.Bool(r.Removed);
  }
}

bool Decode(ByteReader& in, RoomListUpdate& m, const Limits& limits) {
  std::uint16_t count = 0;
  if (!(in.Bool(m.ReplaceAll, "replace all") && in.U16(count, "room count"))) {
    return false;
  }
  // Six is again the smallest entry: two bytes for an empty name plus one each for the player
  // count, the maximum, open and removed. A new field in the entry should raise this number too.
  if (std::size_t{count} * 6 > in.Remaining()) {
    return in.Fail(ErrorCode::Malformed, "room count");
  }
  m.Rooms.resize(count);
  for (RoomListEntry& r : m.Rooms) {
    if (!(in.Str(r.Name, limits.MaxStringLength, "room name") && in.U8(r.PlayerCount, "player count") &&
          in.U8(r.MaxPlayers, "max players") && in.Bool(r.Open, "open") && in.Bool(r.Removed, "removed"))) {
      return false;
    }
  }
  return in.End();
}

void Encode(Bytes& out, const PlayerEntered& m) {
  Kind(out, MessageKind::PlayerEntered);
  ByteWriter w(out);
  WritePlayer(w, m.Player);
}

bool Decode(ByteReader& in, PlayerEntered& m, const Limits& limits) {
  return ReadPlayer(in, m.Player, limits) && in.End();
}

// Same body as PlayerEntered; the nickname carried is the new one, and the actor number says whose
// it is.
void Encode(Bytes& out, const NicknameChanged& m) {
  Kind(out, MessageKind::NicknameChanged);
  ByteWriter w(out);
  WritePlayer(w, m.Player);
}

bool Decode(ByteReader& in, NicknameChanged& m, const Limits& limits) {
  return ReadPlayer(in, m.Player, limits) && in.End();
}

void Encode(Bytes& out, const PlayerLeft& m) {
  Kind(out, MessageKind::PlayerLeft);
  ByteWriter(out).I32(m.Actor);
}

bool Decode(ByteReader& in, PlayerLeft& m, const Limits&) { return in.I32(m.Actor, "actor") && in.End(); }

void Encode(Bytes& out, const MasterChanged& m) {
  Kind(out, MessageKind::MasterChanged);
  ByteWriter(out).I32(m.Actor);
}

bool Decode(ByteReader& in, MasterChanged& m, const Limits&) { return in.I32(m.Actor, "actor") && in.End(); }

// After the sender, the name and arguments are laid out as in Call, which is what lets a relayed
// body be passed on byte for byte. Changing one layout means changing the other.
void Encode(Bytes& out, const CallDelivered& m) {
  Kind(out, MessageKind::CallDelivered);
  ByteWriter w(out);
  w.I32(m.Sender);
  w.Str(m.Name);
  w.Args(m.Args);
}

bool Decode(ByteReader& in, CallDelivered& m, const Limits& limits) {
  return in.I32(m.Sender, "sender") && in.Str(m.Name, limits.MaxStringLength, "call name") &&
         in.Args(&m.Args, limits) && in.End();
}

// The whole message is one byte, so it suits only kinds whose receiver expects no fields.
void EncodeEmpty(Bytes& out, MessageKind kind) { Kind(out, kind); }

}  // namespace wire
}  // namespace mb
