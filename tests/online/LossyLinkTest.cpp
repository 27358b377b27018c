// A host and a joiner whose links to the server lose, duplicate, reorder and delay datagrams
// still play their match to the end on the same board at every settled turn: the match calls
// arrive once and in order. The links relay on threads of their own, so their delays are what
// they say even when a loaded machine makes the devices' frames slow.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "BotDevice.h"
#include "ServerProcess.h"
#include "UdpProxy.h"
#include "online/NetworkManager.h"

namespace mb {
namespace {

constexpr std::uint32_t kPeerTimeoutMs = 60000;

TEST(LossyLink, APairPlaysAMatchOnTheSameBoardThroughHeavyLossDuplicationAndDelay) {
  // The longest peer timeout the server takes, on both ends. ENet doubles a reliable command's
  // resend interval at each loss of it or of its acknowledgement, and gives the link up once one
  // command has waited the peer timeout: from a half-second interval, seven misses in a row wait
  // past 30 s, and a minute takes eight. Shorter runs only stall the match for a while.
  ServerProcess server(MARBLETON_SERVER_BIN, {"--peer-timeout-ms", std::to_string(kPeerTimeoutMs)}, "info");
  ASSERT_TRUE(server.Running()) << server.Log();
  // A quarter of the datagrams lost, a quarter doubled, 50 to 150 ms late; never more than two
  // lost in a row in one direction, which shortens the runs of misses above.
  const testing::Impairment bad{0.25, 0.25, 150, 50, 2};
  testing::UdpProxy hostLink(server.Port(), bad, 1);
  testing::UdpProxy joinLink(server.Port(), bad, 2);
  hostLink.RelayOnThread();
  joinLink.RelayOnThread();

  BotSettings s;
  s.matches = 1;
  s.hostRoom = true;
  s.port = hostLink.Port();
  s.seed = 1;
  s.peerTimeoutMs = kPeerTimeoutMs;
  std::vector<nlohmann::json> hostSettled;
  std::vector<nlohmann::json> joinSettled;
  auto keep = [](std::vector<nlohmann::json>& to) {
    return [&to](const nlohmann::json& line) {
      if (line["event"] == "settled") to.push_back(line);
    };
  };
  BotDevice host(s, keep(hostSettled));
  s.hostRoom = false;
  s.port = joinLink.Port();
  s.seed = 2;
  BotDevice joiner(s, keep(joinSettled));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(400);
  while (!(host.Finished() && joiner.Finished()) && std::chrono::steady_clock::now() < deadline) {
    host.Step();
    if (host.Code()) joiner.SetJoinCode(*host.Code());
    joiner.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  if (host.Outcome() != BotOutcome::Completed || joiner.Outcome() != BotOutcome::Completed) {
    ADD_FAILURE() << "host link: " << hostLink.Forwarded << " forwarded, " << hostLink.Dropped << " dropped; join link: "
                  << joinLink.Forwarded << " forwarded, " << joinLink.Dropped << " dropped\nserver log:\n"
                  << server.Log();
  }
  EXPECT_EQ(host.Outcome(), BotOutcome::Completed) << host.Message();
  EXPECT_EQ(joiner.Outcome(), BotOutcome::Completed) << joiner.Message();
  EXPECT_EQ(host.MatchesPlayed(), 1);
  EXPECT_EQ(joiner.MatchesPlayed(), 1);
  ASSERT_EQ(hostSettled.size(), joinSettled.size());
  for (std::size_t i = 0; i < hostSettled.size(); ++i) {
    ASSERT_EQ(hostSettled[i]["board"], joinSettled[i]["board"]) << "settled turn " << i;
  }
  EXPECT_GT(hostLink.Dropped + joinLink.Dropped, 0);
  EXPECT_GT(hostLink.Duplicated + joinLink.Duplicated, 0);
  EXPECT_EQ(host.Network()->DroppedCalls + joiner.Network()->DroppedCalls, 0);
}

}  // namespace
}  // namespace mb
