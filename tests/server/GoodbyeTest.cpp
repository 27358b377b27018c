// Leaving the service: a call sent in the same frame as the goodbye still reaches the other
// player through the real server, and a goodbye over a link that has gone quiet ends soon
// all the same instead of waiting out the peer timeout.

#include <gtest/gtest.h>

#include "TestClient.h"
#include "TestServer.h"
#include "UdpProxy.h"

namespace mb {
namespace testing {
namespace {

// Anna and Bea share the room "bye"; `extra` runs beside the clients (a proxy's pump).
bool MeetInRoom(TestClient& anna, TestClient& bea, const std::function<void()>& extra = {}) {
  const std::vector<TestClient*> both{&anna, &bea};
  if (!anna->Connect(kVersion) || !bea->Connect(kVersion)) return false;
  if (!Pump(both, [&] { return anna->IsConnectedAndReady() && bea->IsConnectedAndReady(); }, extra)) return false;
  if (!anna->CreateRoom("bye", RoomOptions{2, true, true})) return false;
  if (!Pump(both, [&] { return anna->InRoom(); }, extra)) return false;
  if (!bea->JoinRoom("bye")) return false;
  return Pump(both, [&] { return bea->InRoom() && anna->OtherPlayers().size() == 1; }, extra);
}

TEST(Goodbye, CallsSentJustBeforeADisconnectStillArriveInOrder) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  ASSERT_TRUE(MeetInRoom(anna, bea));

  // No service between the last calls and the goodbye: they are still only queued.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(anna->CallOthers("LastWords", CallArgs{std::int32_t{i}}));
  anna->Disconnect();
  EXPECT_FALSE(anna->CallOthers("TooLate", CallArgs{})) << "nothing is sent after the goodbye";
  ASSERT_TRUE(Pump({&anna, &bea}, [&] { return anna.Saw("Disconnected:ClientDisconnect") && bea->OtherPlayers().empty(); }));
  ASSERT_EQ(bea.Calls.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(bea.Calls[static_cast<std::size_t>(i)].Name, "LastWords");
    EXPECT_EQ(bea.Calls[static_cast<std::size_t>(i)].Args, (CallArgs{std::int32_t{i}}));
  }
}

TEST(Goodbye, AGoodbyeOverALinkThatWentQuietEndsWithoutWaitingForThePeerTimeout) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  UdpProxy link(server.Port(), Impairment{0.0, 0.0, 0, 0}, 3);
  EnetTransportSettings patient;
  patient.TimeoutMinimumMs = patient.TimeoutMaximumMs = 120000;
  patient.GoodbyeFlushMs = 500;
  TestClient anna(link.Port(), "Anna", "127.0.0.1", patient), bea(server.Port(), "Bea");
  ASSERT_TRUE(MeetInRoom(anna, bea, [&] { link.Pump(); }));

  // From now on the proxy passes nothing: the call and the goodbye are never acknowledged.
  ASSERT_TRUE(anna->CallOthers("LostWord", CallArgs{}));
  anna->Disconnect();
  ASSERT_TRUE(Pump({&anna}, [&] { return anna->State() == ClientState::Disconnected; }))
      << "the goodbye gave up on the quiet link";
  EXPECT_TRUE(anna.Saw("Disconnected:ClientDisconnect"));
}

}  // namespace
}  // namespace testing
}  // namespace mb
