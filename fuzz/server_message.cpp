// Fuzz target: the room server's handling of one received message. The first byte brings the
// sending client to a stage (just connected, welcomed, in the lobby, in a room with another
// player, or back in that room over a new link after its first one dropped); the rest is the
// message. Then the server's tick runs, as the listener would call it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RoomServer.h"
#include "net/Messages.h"

namespace {

using namespace mb;

constexpr const char* kVersion = "fuzz-1";

class FakeConnection : public IConnection {
 public:
  bool Send(const std::uint8_t* data, std::size_t size) override {
    if (size == 0 || data[0] < 0x80) {
      std::abort();  // only server messages go to a client
    }
    if (data[0] == static_cast<std::uint8_t>(wire::MessageKind::SessionToken)) {
      wire::ByteReader in(data + 1, size - 1);
      wire::SessionToken m;
      if (wire::Decode(in, m, wire::Limits::Unbounded())) token = m.Token;
    } else if (data[0] != static_cast<std::uint8_t>(wire::MessageKind::Resumed)) {
      ++counted;
    }
    return true;
  }
  std::string token;
  std::uint32_t counted = 0;  // what the session's counted messages would be (Welcome aside)
  void Close(wire::DisconnectReason) override { closed = true; }
  std::string Describe() const override { return "fuzz"; }
  bool closed = false;
};

template <class Message>
void Send(RoomServer& server, SessionId id, const Message& message, std::int64_t now) {
  wire::Bytes bytes;
  wire::Encode(bytes, message);
  server.Receive(id, bytes.data(), bytes.size(), now);
}

SessionId Join(RoomServer& server, FakeConnection& connection, const std::string& nickname, int stage) {
  const std::uint32_t hash = wire::GameVersionHash(kVersion, std::char_traits<char>::length(kVersion));
  const SessionId id = server.Open(connection, hash, 0);
  if (stage >= 1) {
    Send(server, id, wire::Hello{wire::kProtocolVersion, kVersion, nickname}, 0);
  }
  if (stage >= 2) {
    Send(server, id, wire::JoinLobby{"FriendsGame", 0}, 0);
  }
  return id;
}

ServerLog& Quiet() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  static ServerLog log(LogLevel::Error, sink ? sink : stderr);
  return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  ServerConfig config;
  config.Level = LogLevel::Error;
  RoomServer server(config, Quiet());
  FakeConnection host;
  FakeConnection guest;
  const SessionId hostId = Join(server, host, "host", 2);
  wire::CreateRoom room;
  room.Name = "room";
  room.MaxPlayers = 4;
  room.LobbyName = "FriendsGame";
  Send(server, hostId, room, 0);

  const int stage = data[0] % 5;
  SessionId guestId = Join(server, guest, "guest", stage);
  if (stage >= 3) {
    Send(server, guestId, wire::JoinRoom{"room"}, 0);
  }
  FakeConnection back;
  if (stage == 4) {
    // The guest's link drops and a new one takes the session back with its token.
    server.Lost(guestId);
    Send(server, hostId, wire::Call{wire::CallTarget::Others, 0, "Missed", {}}, 0);
    guestId = server.Open(back, wire::GameVersionHash(kVersion, std::char_traits<char>::length(kVersion)), 0);
    Send(server, guestId, wire::Resume{wire::kProtocolVersion, kVersion, "guest", guest.token, guest.counted - 1, "room"}, 0);
  }
  server.Tick(1);
  server.Receive(guestId, data + 1, size - 1, 2);
  server.Tick(100000);  // past every deadline
  server.Lost(guestId);
  server.Tick(100001);
  return 0;
}
