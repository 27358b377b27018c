// Calls over a bad link still arrive exactly once, in order, with identical arguments.

#include <gtest/gtest.h>

#include "TestServer.h"
#include "TestClient.h"
#include "UdpProxy.h"

namespace mb {
namespace testing {
namespace {

CallArgs Payload(int i) {
  return CallArgs{std::int32_t{i}, 1.0f / static_cast<float>(i + 1), i % 3 == 0,
                  std::vector<std::int32_t>(static_cast<std::size_t>(i % 25), i), std::string(static_cast<std::size_t>(i % 40), 'a')};
}

std::vector<int> Sequence(const std::vector<RemoteCall>& calls) {
  std::vector<int> seen;
  for (const RemoteCall& c : calls) {
    const int i = std::get<std::int32_t>(c.Args.at(0));
    EXPECT_EQ(c.Args, Payload(i)) << "call " << i;
    seen.push_back(i);
  }
  return seen;
}

TEST(LossyLink, CallsArriveOnceInOrderThroughLossDelayDuplicationAndReordering) {
  // Several hosts, so the two players may well sit on different threads.
  TestServer server({"--threads", "4"});
  ASSERT_TRUE(server.Running());
  UdpProxy proxy(server.Port(), Impairment{0.1, 0.05, 15}, 20240611);
  auto pumpProxy = [&] { proxy.Pump(); };
  TestClient far(proxy.Port(), "Far"), near(server.Port(), "Near");
  auto both = std::vector<TestClient*>{&far, &near};
  ASSERT_TRUE(far->Connect(kVersion));
  ASSERT_TRUE(near->Connect(kVersion));
  ASSERT_TRUE(Pump(both, [&] { return far->IsConnectedAndReady() && near->IsConnectedAndReady(); }, pumpProxy));
  ASSERT_TRUE(far->CreateRoom("lossy", RoomOptions{}));
  ASSERT_TRUE(Pump(both, [&] { return far->InRoom(); }, pumpProxy));
  ASSERT_TRUE(near->JoinRoom("lossy"));
  ASSERT_TRUE(Pump(both, [&] { return near->InRoom() && far->OtherPlayers().size() == 1; }, pumpProxy));
  far->SetTrafficStatsEnabled(true);

  // Both directions at once, in bursts between frames.
  constexpr int kCalls = 600;
  std::vector<int> expected;
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_TRUE(far->CallOthers("Lossy", Payload(i)));
    ASSERT_TRUE(near->CallOthers("Lossy", Payload(i)));
    expected.push_back(i);
    if (i % 50 == 49) PumpFor(both, 5, pumpProxy);
  }
  ASSERT_TRUE(Pump(both, [&] { return far.Calls.size() >= kCalls && near.Calls.size() >= kCalls; }, pumpProxy, 30000))
      << far.Calls.size() << " / " << near.Calls.size();
  PumpFor(both, 200, pumpProxy);
  EXPECT_EQ(Sequence(near.Calls), expected);
  EXPECT_EQ(Sequence(far.Calls), expected);
  EXPECT_GT(proxy.Dropped, 0);
  EXPECT_GT(proxy.Duplicated, 0);
  // Lost datagrams mean resent reliable commands, and the client counts them.
  EXPECT_GT(far->GetTrafficStats().ResentReliableCommands, 0);
}

}  // namespace
}  // namespace testing
}  // namespace mb
