// A player whose link drops mid-match, by going silent or by a new link, or whose network
// vanishes for ten seconds mid-turn, comes back to the same match: both devices finish it on
// the same board at every settled turn and agree on the winner.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "BotPair.h"
#include "ServerProcess.h"
#include "UdpProxy.h"

namespace mb {
namespace {

int Count(const std::string& log, const std::string& what) {
  int n = 0;
  for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
  return n;
}

BotSettings Device(std::uint16_t port, std::uint64_t seed) {
  BotSettings s;
  s.port = port;
  s.seed = seed;
  s.autopilot = 0.3f;  // a weaker player makes a longer match, with room for the cuts
  return s;
}

TEST(Reconnect, APlayerCutTwiceFinishesTheMatchOnTheSameBoard) {
  ServerProcess server(MARBLETON_SERVER_BIN, {}, "info");
  ASSERT_TRUE(server.Running()) << server.Log();
  BotSettings joiner = Device(server.Port(), 4);
  // Eight seconds of silence: the server's five-second peer timeout lets the link go and holds
  // the place. Three seconds off by a new link: the server has not noticed, the new link
  // replaces the old.
  joiner.cuts = {{5, 8.0, true}, {12, 3.0, false}};
  testing::BotPair pair(Device(server.Port(), 3), joiner);
  ASSERT_TRUE(pair.Play(std::chrono::seconds(120))) << pair.Host().Message() << " / " << pair.Joiner().Message();
  pair.ExpectAgreement(1);
  ASSERT_GE(pair.SettledTurns(), 12u) << "the match ended before the second cut";
  const std::string log = server.Log();
  // A machine loaded enough to stall the devices' frames can make the server notice the short cut
  // too, or a device take a stalled link for lost: more returns, never fewer.
  EXPECT_GE(Count(log, "event=away "), 1) << log;
  EXPECT_GE(Count(log, "event=resumed "), 2) << log;
  EXPECT_EQ(Count(log, "event=away_expired"), 0);
}

TEST(Reconnect, APlayerCutAsItsTurnStartsPlaysItAfterTheBanner) {
  // The turn's banner plays out while the match waits; the board must still start the turn.
  ServerProcess server(MARBLETON_SERVER_BIN, {}, "info");
  ASSERT_TRUE(server.Running()) << server.Log();
  BotSettings joiner = Device(server.Port(), 30);
  joiner.cuts = {{2, 6.0, false}};
  testing::BotPair pair(Device(server.Port(), 29), joiner);
  ASSERT_TRUE(pair.Play(std::chrono::seconds(120))) << pair.Host().Message() << " / " << pair.Joiner().Message();
  pair.ExpectAgreement(1);
  EXPECT_GE(Count(server.Log(), "event=resumed "), 1);
}

TEST(Reconnect, ANetworkThatVanishesForTenSecondsMidTurnComesBack) {
  ServerProcess server(MARBLETON_SERVER_BIN, {}, "info");
  ASSERT_TRUE(server.Running()) << server.Log();
  testing::UdpProxy link(server.Port(), testing::Impairment{0.0, 0.0, 0, 0}, 7);
  link.RelayOnThread();
  std::atomic<bool> cut = false;
  std::chrono::steady_clock::time_point back{};
  testing::BotPair pair(Device(link.Port(), 5), Device(server.Port(), 6),
                        [&](bool host, const nlohmann::json& line) {
                          if (host && !cut && line["event"] == "turn" && line["turn"] == 4) {
                            cut = true;
                            link.Blackhole = true;
                            back = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                          }
                        });
  const bool completed = pair.Play(std::chrono::seconds(120), [&] {
    if (link.Blackhole && std::chrono::steady_clock::now() >= back) link.Blackhole = false;
  });
  ASSERT_TRUE(cut) << "the match ended before turn 4";
  ASSERT_TRUE(completed) << pair.Host().Message() << " / " << pair.Joiner().Message() << "\n" << server.Log();
  pair.ExpectAgreement(1);
  const std::string log = server.Log();
  EXPECT_GE(Count(log, "event=resumed "), 1) << log;
  EXPECT_EQ(Count(log, "event=away_expired"), 0);
}

}  // namespace
}  // namespace mb
