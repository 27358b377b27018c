// The traffic figures a client keeps for the statistics window.

#include <gtest/gtest.h>

#include "TestServer.h"
#include "TestClient.h"

namespace mb {
namespace testing {
namespace {

TEST(TrafficStats, CountWhileEnabledAndStartOverOnReset) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  auto both = std::vector<TestClient*>{&anna, &bea};
  ASSERT_TRUE(ConnectAll(both));
  EXPECT_FALSE(anna->TrafficStatsEnabled());
  // Counting starts after the connect, so the hello and welcome stay out of the exact figures
  // below.
  anna->SetTrafficStatsEnabled(true);
  ASSERT_TRUE(anna->CreateRoom("stats", RoomOptions{}));
  ASSERT_TRUE(Pump(both, [&] { return anna->InRoom(); }));
  ASSERT_TRUE(bea->JoinRoom("stats"));
  // Waiting until Anna knows of Bea makes sure PlayerEntered has been counted before the figures
  // are read.
  ASSERT_TRUE(Pump(both, [&] { return bea->InRoom() && anna->OtherPlayers().size() == 1; }));

  TrafficStats s = anna->GetTrafficStats();
  EXPECT_EQ(s.MessagesOut, 1);  // CreateRoom
  EXPECT_EQ(s.MessagesIn, 2);   // RoomJoined, PlayerEntered
  EXPECT_EQ(s.LongestOpResponseCallbackCode, static_cast<std::uint8_t>(wire::MessageKind::CreateRoom));

  // A reset clears the counts but leaves counting on, so the earlier three messages must not
  // appear in the 10 + 5 = 15 below.
  anna->ResetTrafficStats();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(anna->CallOthers("UpdateSlotSelection", {std::int32_t{i % 15}}));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(bea->CallOthers("UpdateTurnDone", {std::int32_t{2}}));
  ASSERT_TRUE(Pump(both, [&] { return anna.Calls.size() == 5 && bea.Calls.size() == 10; }));
  s = anna->GetTrafficStats();
  EXPECT_EQ(s.MessagesOut, 10);
  EXPECT_EQ(s.MessagesIn, 5);
  EXPECT_EQ(s.MessagesTotal, 15);
  EXPECT_NE(s.OutgoingSummary.find("Calls: 10"), std::string::npos) << s.OutgoingSummary;
  EXPECT_NE(s.IncomingSummary.find("Calls: 5"), std::string::npos) << s.IncomingSummary;
  EXPECT_EQ(s.LongestEventCallbackCode, static_cast<std::uint8_t>(wire::MessageKind::CallDelivered));
  EXPECT_GE(s.ElapsedMs, 0);

  // Switched off, nothing more is counted and the elapsed time stands still.
  anna->SetTrafficStatsEnabled(false);
  ASSERT_TRUE(anna->CallOthers("UpdateSlotSelection", {std::int32_t{3}}));
  // Bea's eleventh call proves that the message really went out, although Anna's count stays at
  // 10.
  ASSERT_TRUE(Pump(both, [&] { return bea.Calls.size() == 11; }));
  const TrafficStats off = anna->GetTrafficStats();
  EXPECT_EQ(off.MessagesOut, 10);
  // Lets real time pass, so a clock that was still running would show a different value.
  PumpFor(both, 20);
  EXPECT_EQ(anna->GetTrafficStats().ElapsedMs, off.ElapsedMs);

  // Switching on again starts from zero.
  anna->SetTrafficStatsEnabled(true);
  // No reset is called here; enabling alone must clear the old total of 15.
  EXPECT_EQ(anna->GetTrafficStats().MessagesTotal, 0);
}

}  // namespace
}  // namespace testing
}  // namespace mb
