// At shutdown every connection hears the close and nothing after it: the server does not
// go on telling closed connections that the others have left.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RoomServer.h"
#include "net/Messages.h"

namespace mb {
namespace testing {
namespace {

class CountingConnection : public IConnection {
 public:
  bool Send(const std::uint8_t*, std::size_t) override {
    if (closed) ++sentAfterClose;
    return true;
  }
  void Close(wire::DisconnectReason reason) override {
    closed = true;
    closedWith = reason;
  }
  std::string Describe() const override { return "test"; }
  bool closed = false;
  wire::DisconnectReason closedWith = wire::DisconnectReason::None;
  int sentAfterClose = 0;
};

template <class Message>
void Send(RoomServer& server, SessionId id, const Message& message) {
  wire::Bytes bytes;
  wire::Encode(bytes, message);
  server.Receive(id, bytes.data(), bytes.size(), 0);
}

TEST(Shutdown, ClosedConnectionsAreToldNothingMore) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  ServerLog log(LogLevel::Error, sink ? sink : stderr);
  RoomServer server(ServerConfig{}, log);
  const char* version = "MBT-test";
  std::vector<CountingConnection> links(6);
  std::vector<SessionId> ids;
  for (std::size_t i = 0; i < links.size(); ++i) {
    ids.push_back(server.Open(links[i], wire::GameVersionHash(version, 8), 0));
    Send(server, ids.back(), wire::Hello{wire::kProtocolVersion, version, "p" + std::to_string(i)});
  }
  // Two rooms of three, one of them with a player whose link has dropped and is held.
  Send(server, ids[0], wire::CreateRoom{"a", 3, true, true, "", 0});
  Send(server, ids[3], wire::CreateRoom{"b", 3, true, true, "", 0});
  for (std::size_t i : {1, 2}) Send(server, ids[i], wire::JoinRoom{"a"});
  for (std::size_t i : {4, 5}) Send(server, ids[i], wire::JoinRoom{"b"});
  server.Lost(ids[5]);
  ASSERT_EQ(server.RoomCount(), 2u);

  server.CloseAll(wire::DisconnectReason::ServerShutdown);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(links[i].closed) << i;
    EXPECT_EQ(links[i].closedWith, wire::DisconnectReason::ServerShutdown) << i;
    EXPECT_EQ(links[i].sentAfterClose, 0) << "connection " << i << " was sent something after its close";
  }
  EXPECT_EQ(server.SessionCount(), 0u);
  EXPECT_EQ(server.RoomCount(), 0u);
}

}  // namespace
}  // namespace testing
}  // namespace mb
