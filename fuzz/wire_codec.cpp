// Fuzz target: the wire codec. The first byte is the message kind, as on the wire; the rest is
// decoded as that message under the server's default limits and under a client's. A message
// that decodes must encode to exactly the bytes it came from.

#include <cstdint>
#include <cstdlib>

#include "net/Messages.h"

namespace {

using namespace mb::wire;

template <class Message>
void RoundTrip(const std::uint8_t* data, std::size_t size, const Limits& limits) {
  ByteReader in(data + 1, size - 1);
  Message m;
  if (!Decode(in, m, limits)) {
    if (!in.Failed() || !in.Error().Field || !*in.Error().Field) {
      std::abort();  // a refusal always says what and where
    }
    return;
  }
  Bytes again;
  Encode(again, m);
  if (again != Bytes(data, data + size)) {
    std::abort();
  }
}

void ByKind(const std::uint8_t* data, std::size_t size, const Limits& limits) {
  switch (static_cast<MessageKind>(data[0])) {
    case MessageKind::Hello: return RoundTrip<Hello>(data, size, limits);
    case MessageKind::Welcome: return RoundTrip<Welcome>(data, size, limits);
    case MessageKind::JoinLobby: return RoundTrip<JoinLobby>(data, size, limits);
    case MessageKind::LobbyJoined: return RoundTrip<LobbyJoined>(data, size, limits);
    case MessageKind::CreateRoom: return RoundTrip<CreateRoom>(data, size, limits);
    case MessageKind::JoinRoom: return RoundTrip<JoinRoom>(data, size, limits);
    case MessageKind::SetNickname: return RoundTrip<SetNickname>(data, size, limits);
    case MessageKind::Call: return RoundTrip<Call>(data, size, limits);
    case MessageKind::QuickMatch: return RoundTrip<QuickMatch>(data, size, limits);
    case MessageKind::Redirect: return RoundTrip<Redirect>(data, size, limits);
    case MessageKind::RoomJoined: return RoundTrip<RoomJoined>(data, size, limits);
    case MessageKind::OperationFailed: return RoundTrip<OperationFailed>(data, size, limits);
    case MessageKind::RoomListUpdate: return RoundTrip<RoomListUpdate>(data, size, limits);
    case MessageKind::PlayerEntered: return RoundTrip<PlayerEntered>(data, size, limits);
    case MessageKind::NicknameChanged: return RoundTrip<NicknameChanged>(data, size, limits);
    case MessageKind::PlayerLeft: return RoundTrip<PlayerLeft>(data, size, limits);
    case MessageKind::MasterChanged: return RoundTrip<MasterChanged>(data, size, limits);
    case MessageKind::CallDelivered: return RoundTrip<CallDelivered>(data, size, limits);
    default: return;
  }
}

// The server relays a call after checking its body without keeping it: that check must agree
// with the full decoder.
void Relay(const std::uint8_t* data, std::size_t size, const Limits& limits) {
  ByteReader scan(data + 1, size - 1);
  CallTarget target{};
  std::int32_t actor = 0;
  const bool relayed = DecodeCallHead(scan, target, actor) && ScanCallBody(scan, limits);
  ByteReader full(data + 1, size - 1);
  Call call;
  if (relayed != Decode(full, call, limits)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  for (const Limits& limits : {Limits{}, Limits::Unbounded()}) {
    ByKind(data, size, limits);
    if (data[0] == static_cast<std::uint8_t>(MessageKind::Call)) {
      Relay(data, size, limits);
    }
  }
  return 0;
}
