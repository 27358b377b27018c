// Remote calls: complete, in order, with their arguments, to one actor, to the others and to
// all; and a player that vanishes is reported once.

#include <gtest/gtest.h>

#include "TestServer.h"
#include "TestClient.h"

namespace mb {
namespace testing {
namespace {

CallArgs ArgsFor(int i) {
  return CallArgs{std::int32_t{i}, static_cast<float>(i) * 0.5f, i % 2 == 0,
                  std::vector<std::int32_t>{i, -i, 7}, "m" + std::to_string(i)};
}

// Each receiver must see exactly the expected sequence numbers of one sender, in order.
void ExpectSequence(const std::vector<RemoteCall>& calls, int sender, const std::vector<int>& expected) {
  std::vector<int> seen;
  for (const RemoteCall& c : calls) {
    if (c.Sender.ActorNumber != sender) continue;
    const int i = std::get<std::int32_t>(c.Args.at(0));
    ASSERT_EQ(c.Args, ArgsFor(i)) << "call " << i;
    ASSERT_EQ(c.Name, "Burst");
    seen.push_back(i);
  }
  EXPECT_EQ(seen, expected);
}

TEST(Calls, BurstsArriveCompleteAndInOrder) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea"), cleo(server.Port(), "Cleo");
  auto all = std::vector<TestClient*>{&anna, &bea, &cleo};
  ASSERT_TRUE(ConnectAll(all));
  ASSERT_TRUE(anna->CreateRoom("burst", RoomOptions{3, true, true}));
  ASSERT_TRUE(Pump(all, [&] { return anna->InRoom(); }));
  // Joins from two clients may reach the server in either order; Bea goes first.
  ASSERT_TRUE(bea->JoinRoom("burst"));
  ASSERT_TRUE(Pump(all, [&] { return bea->InRoom(); }));
  ASSERT_TRUE(cleo->JoinRoom("burst"));
  ASSERT_TRUE(Pump(all, [&] { return bea->InRoom() && cleo->InRoom() && anna->PlayerList().size() == 3; }));
  const PlayerHandle beaHandle = anna->OtherPlayers().front();
  ASSERT_EQ(beaHandle.NickName, "Bea");

  // Anna cycles through the three targets; Bea sends to the others at the same time.
  constexpr int kCalls = 3000;
  std::vector<int> toBea, toCleo, toAnna, fromBea;
  for (int i = 0; i < kCalls; ++i) {
    switch (i % 3) {
      case 0:
        ASSERT_TRUE(anna->CallPlayer("Burst", beaHandle, ArgsFor(i)));
        toBea.push_back(i);
        break;
      case 1:
        ASSERT_TRUE(anna->CallOthers("Burst", ArgsFor(i)));
        toBea.push_back(i);
        toCleo.push_back(i);
        break;
      default:
        ASSERT_TRUE(anna->CallAll("Burst", ArgsFor(i)));
        toBea.push_back(i);
        toCleo.push_back(i);
        toAnna.push_back(i);
        break;
    }
    if (i < 1000) {
      ASSERT_TRUE(bea->CallOthers("Burst", ArgsFor(i)));
      fromBea.push_back(i);
    }
  }
  ASSERT_TRUE(Pump(all, [&] {
    return bea.Calls.size() == toBea.size() && cleo.Calls.size() == toCleo.size() + fromBea.size() &&
           anna.Calls.size() == toAnna.size() + fromBea.size();
  })) << bea.Calls.size() << " " << cleo.Calls.size() << " " << anna.Calls.size();
  ExpectSequence(bea.Calls, 1, toBea);
  ExpectSequence(cleo.Calls, 1, toCleo);
  ExpectSequence(anna.Calls, 1, toAnna);
  ExpectSequence(anna.Calls, 2, fromBea);
  ExpectSequence(cleo.Calls, 2, fromBea);
  EXPECT_EQ(bea.Calls.front().Sender.ToString(), "#1 'Anna'");
}

TEST(Calls, CallsNeedARoom) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  TestClient anna(server.Port(), "Anna");
  ASSERT_TRUE(ConnectAll({&anna}));
  EXPECT_FALSE(anna->CallOthers("Nachricht", {std::string("Anna"), std::string("hallo")}));
}

TEST(Calls, AVanishedPlayerLeavesOnceAndTheMasterMoves) {
  // A short peer timeout and grace keep the test quick; the defaults are five and thirty seconds.
  TestServer server({"--peer-timeout-ms", "1500", "--resume-grace-ms", "1000"});
  ASSERT_TRUE(server.Running());
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea"), cleo(server.Port(), "Cleo");
  auto all = std::vector<TestClient*>{&anna, &bea, &cleo};
  ASSERT_TRUE(ConnectAll(all));
  ASSERT_TRUE(anna->CreateRoom("vanish", RoomOptions{3, true, true}));
  ASSERT_TRUE(Pump(all, [&] { return anna->InRoom(); }));
  ASSERT_TRUE(bea->JoinRoom("vanish"));
  ASSERT_TRUE(Pump(all, [&] { return bea->InRoom(); }));
  ASSERT_TRUE(cleo->JoinRoom("vanish"));
  ASSERT_TRUE(Pump(all, [&] { return cleo->InRoom() && anna->PlayerList().size() == 3; }));

  anna.Enet().Abandon();
  anna.Gone = true;
  ASSERT_TRUE(Pump(all, [&] { return bea->PlayerList().size() == 2 && cleo->PlayerList().size() == 2; }));
  PumpFor(all, 1500);
  for (TestClient* c : {&bea, &cleo}) {
    EXPECT_EQ(c->Count("PlayerLeft:#1 'Anna'"), 1);
    EXPECT_EQ(c->Count("MasterSwitched:#2 'Bea'"), 1);
  }
  EXPECT_TRUE(bea->IsMasterClient());
  ASSERT_TRUE(bea->CallOthers("Burst", ArgsFor(0)));
  ASSERT_TRUE(Pump(all, [&] { return cleo.Calls.size() == 1; }));
}

}  // namespace
}  // namespace testing
}  // namespace mb
