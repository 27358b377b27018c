// A host and a joiner whose links to the server lose, duplicate, reorder and delay datagrams
// still pair, rematch and leave cleanly: the match calls arrive once and in order.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BotDevice.h"
#include "ServerProcess.h"
#include "UdpProxy.h"
#include "online/NetworkManager.h"

namespace mb {
namespace {

TEST(LossyLink, APairPlaysItsMatchesThroughHeavyLossDuplicationAndDelay) {
  ServerProcess server(MARBLETON_SERVER_BIN, {}, "info");
  ASSERT_TRUE(server.Running()) << server.Log();
  const testing::Impairment bad{0.25, 0.25, 150, 50};
  testing::UdpProxy hostLink(server.Port(), bad, 1);
  testing::UdpProxy joinLink(server.Port(), bad, 2);

  BotSettings s;
  s.matches = 2;
  s.hostRoom = true;
  s.port = hostLink.Port();
  s.seed = 1;
  BotDevice host(s, nullptr);
  s.hostRoom = false;
  s.port = joinLink.Port();
  s.seed = 2;
  BotDevice joiner(s, nullptr);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(host.Finished() && joiner.Finished()) && std::chrono::steady_clock::now() < deadline) {
    host.Step();
    if (host.Code()) joiner.SetJoinCode(*host.Code());
    joiner.Step();
    hostLink.Pump();
    joinLink.Pump();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_EQ(host.Outcome(), BotOutcome::Completed) << host.Message();
  EXPECT_EQ(joiner.Outcome(), BotOutcome::Completed) << joiner.Message();
  EXPECT_EQ(host.MatchesPlayed(), 2);
  EXPECT_EQ(joiner.MatchesPlayed(), 2);
  EXPECT_GT(hostLink.Dropped + joinLink.Dropped, 0);
  EXPECT_GT(hostLink.Duplicated + joinLink.Duplicated, 0);
  EXPECT_EQ(host.Network()->DroppedCalls + joiner.Network()->DroppedCalls, 0);
}

}  // namespace
}  // namespace mb
