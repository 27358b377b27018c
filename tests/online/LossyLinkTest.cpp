// A host and a joiner whose links to the server lose, duplicate, reorder and delay datagrams
// still play their match to the end on the same board at every settled turn: the match calls
// arrive once and in order. The links relay on threads of their own, so their delays are what
// they say even when a loaded machine makes the devices' frames slow.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "BotPair.h"
#include "ServerProcess.h"
#include "UdpProxy.h"

namespace mb {
namespace {

TEST(LossyLink, APairPlaysAMatchOnTheSameBoardThroughHeavyLossDuplicationAndDelay) {
  // The server and the devices as shipped. With a quarter of the datagrams lost in each
  // direction, independently and with no bound on losses in a row, ENet now and then gives a
  // link up (a reliable command missed six times running, its resend interval doubling each
  // time); the session then outlives the link and the device takes it back over a new one.
  ServerProcess server(MARBLETON_SERVER_BIN, {}, "info");
  ASSERT_TRUE(server.Running()) << server.Log();
  // A quarter of the datagrams lost, a quarter doubled, 50 to 150 ms late.
  const testing::Impairment bad{0.25, 0.25, 150, 50, 0};
  testing::UdpProxy hostLink(server.Port(), bad, 1);
  testing::UdpProxy joinLink(server.Port(), bad, 2);
  hostLink.RelayOnThread();
  joinLink.RelayOnThread();

  BotSettings host;
  host.port = hostLink.Port();
  host.seed = 1;
  BotSettings joiner = host;
  joiner.port = joinLink.Port();
  joiner.seed = 2;
  testing::BotPair pair(host, joiner);
  if (!pair.Play(std::chrono::seconds(400))) {
    ADD_FAILURE() << "host link: " << hostLink.Forwarded << " forwarded, " << hostLink.Dropped << " dropped; join link: "
                  << joinLink.Forwarded << " forwarded, " << joinLink.Dropped << " dropped\nserver log:\n"
                  << server.Log();
  }
  pair.ExpectAgreement(1);
  EXPECT_GT(hostLink.Dropped + joinLink.Dropped, 0);
  EXPECT_GT(hostLink.Duplicated + joinLink.Duplicated, 0);
}

}  // namespace
}  // namespace mb
