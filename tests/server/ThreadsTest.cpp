// The server spread over several hosts: a room whose players sit on different threads relays
// complete and in order and hands the master role across, and a burst of connects over the cap
// is refused one by one without a peer slot.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "TestClient.h"
#include "TestServer.h"

namespace mb {
namespace testing {
namespace {

std::uint16_t LocalPort(TestClient& c) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(static_cast<int>(c.Enet().NativeSocket()), reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// Which thread the server put each client port on, from its "connected" log lines.
std::map<std::uint16_t, int> HostsByPort(const std::string& log) {
  std::map<std::uint16_t, int> hosts;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    const auto peer = line.find("event=connected");
    const auto port = line.find("peer=127.0.0.1:");
    const auto host = line.find(" thread=");
    if (peer == std::string::npos || port == std::string::npos || host == std::string::npos) continue;
    hosts[static_cast<std::uint16_t>(std::stoi(line.substr(port + 15)))] = std::stoi(line.substr(host + 8));
  }
  return hosts;
}

TEST(Threads, ARoomAcrossHostsRelaysInOrderAndHandsOverTheMaster) {
  TestServer server({"--threads", "4"});
  ASSERT_TRUE(server.Running());
  std::vector<std::unique_ptr<TestClient>> owned;
  std::vector<TestClient*> all;
  for (int i = 0; i < 12; ++i) {
    owned.push_back(std::make_unique<TestClient>(server.Port(), "p" + std::to_string(i)));
    all.push_back(owned.back().get());
  }
  ASSERT_TRUE(ConnectAll(all));
  const auto hosts = HostsByPort(server.Log());
  auto hostOf = [&](TestClient* c) { return hosts.count(LocalPort(*c)) ? hosts.at(LocalPort(*c)) : -1; };
  // Three players: the second on another thread than the first, the third on another than the second.
  TestClient* anna = all[0];
  TestClient* bea = nullptr;
  TestClient* cleo = nullptr;
  for (TestClient* c : all) {
    if (!bea && hostOf(c) != hostOf(anna)) bea = c;
  }
  ASSERT_NE(bea, nullptr) << "twelve clients all landed on one thread";
  for (TestClient* c : all) {
    if (c != anna && c != bea && hostOf(c) != hostOf(bea)) cleo = c;
  }
  ASSERT_NE(cleo, nullptr);
  ASSERT_GE(hostOf(anna), 0);
  const std::vector<TestClient*> room = {anna, bea, cleo};

  ASSERT_TRUE((*anna)->CreateRoom("across", RoomOptions{3, true, true}));
  ASSERT_TRUE(Pump(room, [&] { return (*anna)->InRoom(); }));
  ASSERT_TRUE((*bea)->JoinRoom("across"));
  ASSERT_TRUE(Pump(room, [&] { return (*bea)->InRoom(); }));
  ASSERT_TRUE((*cleo)->JoinRoom("across"));
  ASSERT_TRUE(Pump(room, [&] { return (*cleo)->InRoom() && (*anna)->PlayerList().size() == 3; }));

  constexpr int kCalls = 3000;
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_TRUE((*anna)->CallPlayer("Seq", (*anna)->OtherPlayers().front(), {std::int32_t{i}}));
    ASSERT_TRUE((*bea)->CallOthers("Seq", {std::int32_t{i}}));
  }
  auto sequence = [](const TestClient& to, int sender) {
    std::vector<int> seen;
    for (const RemoteCall& c : to.Calls) {
      if (c.Sender.ActorNumber == sender) seen.push_back(std::get<std::int32_t>(c.Args.at(0)));
    }
    return seen;
  };
  ASSERT_TRUE(Pump(room, [&] { return bea->Calls.size() == kCalls && anna->Calls.size() == kCalls && cleo->Calls.size() == kCalls; }));
  std::vector<int> expected(kCalls);
  for (int i = 0; i < kCalls; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(sequence(*bea, 1), expected);
  EXPECT_EQ(sequence(*anna, 2), expected);
  EXPECT_EQ(sequence(*cleo, 2), expected);

  // The master leaves; the next in joining order, on another thread, takes over for everyone.
  (*anna)->Disconnect();
  ASSERT_TRUE(Pump(room, [&] { return (*bea)->IsMasterClient() && (*cleo)->MasterClient().ActorNumber == 2; }));
  EXPECT_EQ(bea->Count("MasterSwitched:#2 '" + (*bea)->NickName() + "'"), 1);
  EXPECT_TRUE((*bea)->CallOthers("AfterHandOver", {}));
  ASSERT_TRUE(Pump(room, [&] { return !cleo->Calls.empty() && cleo->Calls.back().Name == "AfterHandOver"; }));
}

TEST(Threads, EveryConnectOverTheCapHearsServerFull) {
  TestServer server({"--threads", "4", "--max-ccu", "3"});
  ASSERT_TRUE(server.Running());
  std::vector<std::unique_ptr<TestClient>> owned;
  std::vector<TestClient*> seated, burst;
  for (int i = 0; i < 53; ++i) {
    owned.push_back(std::make_unique<TestClient>(server.Port(), "c" + std::to_string(i)));
    (i < 3 ? seated : burst).push_back(owned.back().get());
  }
  ASSERT_TRUE(ConnectAll(seated));
  for (TestClient* c : burst) ASSERT_TRUE((*c)->Connect(kVersion));
  std::vector<TestClient*> everyone = seated;
  everyone.insert(everyone.end(), burst.begin(), burst.end());
  ASSERT_TRUE(Pump(everyone, [&] {
    return std::all_of(burst.begin(), burst.end(), [](TestClient* c) { return (*c)->State() == ClientState::Disconnected; });
  }));
  for (TestClient* c : burst) {
    EXPECT_EQ(c->Events, std::vector<std::string>{"Disconnected:ServerFull"}) << (*c)->NickName();
    EXPECT_EQ((*c)->LastDisconnectCause(), DisconnectCause::ServerFull);
  }
  for (TestClient* c : seated) EXPECT_TRUE((*c)->IsConnectedAndReady());
  // Each was answered from its connect datagram, without a peer slot. The host threads may still
  // be writing their log lines, so the count is read again until it settles (bounded).
  auto countStateless = [&server] {
    std::istringstream lines(server.Log());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
      if (line.find("event=refused reason=server_full") != std::string::npos && line.find(" host=") != std::string::npos) ++n;
    }
    return n;
  };
  int stateless = countStateless();
  for (int i = 0; i < 50 && stateless < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stateless = countStateless();
  }
  EXPECT_EQ(stateless, 50);
}

// Hosts walk only the slots up to their last one in use and widen the range for a connect that
// finds no free one: a crowd arriving at once still gets a place each, and the places it leaves
// are taken again by the next crowd.
TEST(Threads, ACrowdArrivingAtOnceFindsPlacesAndTheNextCrowdTakesThemAgain) {
  TestServer server({"--threads", "2", "--max-ccu", "300"});
  ASSERT_TRUE(server.Running());
  for (int round = 0; round < 2; ++round) {
    std::vector<std::unique_ptr<TestClient>> owned;
    std::vector<TestClient*> crowd;
    for (int i = 0; i < 120; ++i) {
      owned.push_back(std::make_unique<TestClient>(server.Port(), "r" + std::to_string(round) + "c" + std::to_string(i)));
      crowd.push_back(owned.back().get());
    }
    ASSERT_TRUE(ConnectAll(crowd)) << "crowd " << round;
    for (TestClient* c : crowd) (*c)->Disconnect();
    ASSERT_TRUE(Pump(crowd, [&] {
      return std::all_of(crowd.begin(), crowd.end(), [](TestClient* c) { return (*c)->State() == ClientState::Disconnected; });
    })) << "crowd " << round;
  }
}

}  // namespace
}  // namespace testing
}  // namespace mb
