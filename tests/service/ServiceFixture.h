/*
 * Starts the shared directory and the servers for each test, and stops the servers afterwards.
 * SetUp brings up redis first, because the servers are given its address, and returns once each
 * server has logged its registration. Tests then reach the servers through A, B and C and bring
 * clients in with Enter. A derived fixture adds server options by overriding ExtraArgs.
 */
#pragma once
// Three real room servers sharing one real redis-server on loopback, for the service tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "RedisProcess.h"
#include "ServerProcess.h"
#include "TestClient.h"

namespace mb {
namespace testing {

inline constexpr const char* kLobby = "FriendsGame";
inline constexpr const char* kBotVersion = "MBT-1";

// Looks only at the last list the client received, so a test has to pump until a change shows.
inline bool Listed(const TestClient& c, const std::string& room) {
  return std::any_of(c.LastRoomList.begin(), c.LastRoomList.end(), [&](const RoomInfo& r) { return r.Name == room; });
}

inline int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Has the same form as the address in a redirect, so the two can be compared directly.
inline std::string At(const ServerProcess& server) { return "127.0.0.1:" + std::to_string(server.Port()); }

class Service : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or failed assertion here leaves some servers unset, and TearDown still runs, hence
    // its null check.
    if (mb::RedisProcess::Binary().empty()) {
      GTEST_SKIP() << "redis-server is not installed (Debian package redis-server): the service tests need it";
    }
    ASSERT_TRUE(redis.Start()) << "redis-server did not start";
    for (auto& server : servers) {
      std::vector<std::string> args{"--redis", redis.Address(), "--threads", "2"};
      for (const std::string& arg : ExtraArgs()) args.push_back(arg);
      server = std::make_unique<ServerProcess>(MARBLETON_SERVER_BIN, args, "info");
      ASSERT_TRUE(server->Running()) << server->Log();
    }
    // Every instance has registered before the test begins.
    for (auto& server : servers) {
      // Tries at most 200 times per server; with no clients to pump, PumpFor merely passes the
      // time.
      for (int i = 0; i < 200 && server->Log().find("directory_registered") == std::string::npos; ++i) {
        PumpFor({}, 10);
      }
      ASSERT_NE(server->Log().find("directory_registered"), std::string::npos) << server->Log();
    }
  }

  void TearDown() override {
    for (auto& server : servers) {
      if (server && server->Pid() > 0) {
        // A clean exit is part of every test: a nonzero status fails it.
        EXPECT_EQ(server->Stop(), 0) << server->Log();
      }
    }
  }

  // More options for every server of the service.
  virtual std::vector<std::string> ExtraArgs() const { return {}; }

  ServerProcess& A() { return *servers[0]; }
  ServerProcess& B() { return *servers[1]; }
  ServerProcess& C() { return *servers[2]; }

  // Connected and in the friends lobby.
  void Enter(const std::vector<TestClient*>& clients, const std::string& version = kVersion) {
    // A failed assertion returns from Enter only, and the calling test goes on.
    ASSERT_TRUE(ConnectAll(clients, version));
    for (TestClient* c : clients) c->Client().JoinLobby(kLobby);
    ASSERT_TRUE(Pump(clients, [&] {
      return std::all_of(clients.begin(), clients.end(), [](TestClient* c) { return c->Client().InLobby(); });
    }));
  }

  // Declared before the servers so that it is destroyed after them.
  mb::RedisProcess redis;
  std::unique_ptr<ServerProcess> servers[3];
};

}  // namespace testing
}  // namespace mb
