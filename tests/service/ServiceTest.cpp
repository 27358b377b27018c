// Three room servers sharing one real Redis act as one service: a friend room made on one is
// joined through another (the client follows the Redirect) and played to its end by the real
// bots, every lobby lists every instance's rooms, a killed instance's rooms leave the lists,
// quick match pairs searchers across instances exactly once, and a Redis outage stops no
// match and loses no room for longer than the outage.

#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include "BotProcess.h"
#include "ServiceFixture.h"

namespace mb {
namespace testing {
namespace {

using std::chrono::seconds;

// The tests drive running server processes from outside and judge them by client state, bot exit
// codes and counted lines in the servers' logs. BotProcess runs a bot as its own program, so tests
// with bots mostly wait for output and exit. A TestClient lives in the test itself and makes
// progress while Pump or PumpFor runs with it in the list. Pump ends on a condition and suits
// things that must happen, while PumpFor lets a set time pass and suits things that must not. The
// servers and Redis belong to the fixture, and a test may kill one of them midway.
TEST_F(Service, AFriendRoomMadeOnOneInstanceIsListedOnAnotherAndPlayedThroughAThird) {
  BotProcess host({"--server", At(A()), "--host", "--name", "Ann", "--seed", "11", "--peer-timeout-ms", "2000"});
  // The joiner needs the room's code, so nothing else starts until the host has printed a JSON
  // line holding it.
  const auto line = host.WaitForLine("\"code\"", seconds(10));
  ASSERT_TRUE(line) << host.Errors();
  const std::string code = nlohmann::json::parse(*line)["code"].get<std::string>();
  {
    // The watcher lives in this block only, so it is gone before the joiner starts. It enters with
    // the bots' version because a bot made the room.
    TestClient watcher(C().Port(), "Cleo");
    Enter({&watcher}, kBotVersion);
    EXPECT_TRUE(Pump({&watcher}, [&] { return Listed(watcher, code); })) << "C's list never showed A's room";
  }
  BotProcess joiner({"--server", At(B()), "--join", code, "--name", "Ben", "--seed", "12", "--peer-timeout-ms", "2000"});
  EXPECT_EQ(joiner.Wait(seconds(60)), 0) << joiner.Errors();
  EXPECT_EQ(host.Wait(seconds(60)), 0) << host.Errors();
  // The joiner knew only B's address while the room lives on A, so one redirect in B's log shows
  // that the join really went through B.
  EXPECT_EQ(Occurrences(B().Log(), "event=redirected"), 1) << B().Log();
  EXPECT_EQ(Occurrences(A().Log(), "event=room_created"), 1) << "the room stayed on A";
}

TEST_F(Service, TwoPlayersPressingQuickMatchOnDifferentInstancesPlayOneMatchTogether) {
  BotProcess ann({"--server", At(A()), "--quick", "--name", "Ann", "--seed", "31", "--peer-timeout-ms", "2000"});
  BotProcess cleo({"--server", At(C()), "--quick", "--name", "Cleo", "--seed", "32", "--peer-timeout-ms", "2000"});
  EXPECT_EQ(ann.Wait(seconds(60)), 0) << ann.Errors();
  EXPECT_EQ(cleo.Wait(seconds(60)), 0) << cleo.Errors();
  // Either instance may do the pairing, so both logs are joined before counting: 0 + 1 and 1 + 0
  // pass, while 1 + 1 would mean that both paired the same two players.
  EXPECT_EQ(Occurrences(A().Log() + C().Log(), "event=quick_match_paired"), 1) << "paired exactly once";
}

TEST_F(Service, ANameHeldAnywhereIsRefusedAndACodeHeldNowhereFailsPlainly) {
  TestClient ann(A().Port(), "Ann");
  TestClient ben(B().Port(), "Ben");
  Enter({&ann, &ben});
  ann->CreateRoom("4711", RoomOptions{});
  // Ann must hold 4711 before Ben asks for it, or his request could come first and succeed.
  ASSERT_TRUE(Pump({&ann, &ben}, [&] { return ann->InRoom(); }));
  ben->CreateRoom("4711", RoomOptions{});
  EXPECT_TRUE(Pump({&ann, &ben}, [&] { return ben.Saw("CreateRoomFailed:RoomExists"); })) << "B let a second 4711 be made";
  ben->JoinRoom("999999");
  EXPECT_TRUE(Pump({&ann, &ben}, [&] { return ben.Saw("JoinRoomFailed:RoomNotFound"); }));
  EXPECT_TRUE(ben->InLobby()) << "a failed join leaves the player where it was";
}

TEST_F(Service, TheRoomsOfAKilledInstanceLeaveEveryOtherListWithinTheExpiry) {
  TestClient ann(A().Port(), "Ann");
  TestClient ben(B().Port(), "Ben");
  TestClient cleo(C().Port(), "Cleo");
  Enter({&ann, &ben, &cleo});
  ann->CreateRoom("4711", RoomOptions{});
  // Both lists must show the room before the kill. Otherwise the check for its absence would hold
  // from the start and prove nothing.
  ASSERT_TRUE(Pump({&ann, &ben, &cleo}, [&] { return Listed(ben, "4711") && Listed(cleo, "4711"); }));
  // SIGKILL cannot be caught, so A gets no chance to withdraw its room and the lists have to drop
  // it without A's help.
  kill(A().Pid(), SIGKILL);
  A().Stop();
  // Ann's connection died with A, so she is marked as gone and left out of the next Pump.
  ann.Gone = true;
  EXPECT_TRUE(Pump({&ben, &cleo}, [&] { return !Listed(ben, "4711") && !Listed(cleo, "4711"); }))
      << "A's room is still listed after its heartbeat expired";
}

// Where the three searchers connect: all to one lone server, or each to its own instance.
struct Placement {
  const char* name;
  bool service;
};
void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.name; }

// Runs each quick match test once per placement, so pairing has to behave the same inside one
// server as across instances.
class QuickMatch : public Service, public ::testing::WithParamInterface<Placement> {
 protected:
  void SetUp() override {
    // Only the service placement runs the base setup. The tests below therefore ask Port() for an
    // address instead of using A(), B() or C().
    if (GetParam().service) {
      Service::SetUp();
      return;
    }
    lone = std::make_unique<ServerProcess>(MARBLETON_SERVER_BIN, std::vector<std::string>{"--threads", "2"}, "info");
    ASSERT_TRUE(lone->Running()) << lone->Log();
  }
  // On the lone server the index makes no difference: Port(0), Port(1) and Port(2) are the same
  // port.
  std::uint16_t Port(int instance) { return GetParam().service ? servers[instance]->Port() : lone->Port(); }

  // Stays null in the service placement.
  std::unique_ptr<ServerProcess> lone;
};

TEST_P(QuickMatch, TwoSearchersArePairedOnceAndAThirdWaitsForTheNext) {
  TestClient ann(Port(0), "Ann");
  TestClient ben(Port(1), "Ben");
  TestClient cleo(Port(2), "Cleo");
  TestClient dora(Port(0), "Dora");
  std::vector<TestClient*> all{&ann, &ben, &cleo, &dora};
  Enter(all);
  ASSERT_TRUE(ann->QuickMatch(true));
  // Gives Ann's search time to arrive, so that Ben's meets one already waiting.
  PumpFor(all, 200);
  ASSERT_TRUE(ben->QuickMatch(true));
  ASSERT_TRUE(Pump(all, [&] { return ann->InRoom() && ben->InRoom(); }));
  EXPECT_EQ(ann->RoomName(), ben->RoomName());
  EXPECT_EQ(ann->PlayerList().size(), 2u);

  ASSERT_TRUE(cleo->QuickMatch(true));
  // That nothing happens cannot be awaited as a condition, so a fixed time passes before the
  // check.
  PumpFor(all, 1500);
  EXPECT_FALSE(cleo->InRoom()) << "nobody was free for the third searcher";
  // Both are in a room by now, so a sum of 2 means one join each; a repeated join would make it 3.
  EXPECT_EQ(ann.Count("JoinedRoom") + ben.Count("JoinedRoom"), 2) << "each of the pair joined once";

  ASSERT_TRUE(dora->QuickMatch(true));
  ASSERT_TRUE(Pump(all, [&] { return cleo->InRoom() && dora->InRoom(); }));
  EXPECT_EQ(cleo->RoomName(), dora->RoomName());
  EXPECT_NE(cleo->RoomName(), ann->RoomName());
  EXPECT_EQ(ann->PlayerList().size(), 2u) << "nobody else entered the first pair's room";
}

TEST_P(QuickMatch, ACancelledSearchIsNeverPaired) {
  TestClient ann(Port(0), "Ann");
  TestClient ben(Port(1), "Ben");
  Enter({&ann, &ben});
  ASSERT_TRUE(ann->QuickMatch(true));
  PumpFor({&ann, &ben}, 200);
  ASSERT_TRUE(ann->QuickMatch(false));
  // The cancellation gets time to arrive before Ben searches; without the pause he could still
  // meet Ann's open search.
  PumpFor({&ann, &ben}, 200);
  ASSERT_TRUE(ben->QuickMatch(true));
  PumpFor({&ann, &ben}, 1500);
  EXPECT_FALSE(ann->InRoom());
  EXPECT_FALSE(ben->InRoom());
}

INSTANTIATE_TEST_SUITE_P(Placements, QuickMatch,
                         ::testing::Values(Placement{"OnALoneServer", false}, Placement{"AcrossInstances", true}),
                         [](const auto& placement) { return std::string(placement.param.name); });

TEST_F(Service, AMatchGoesOnWhileRedisIsDownAndTheListsRecoverWhenItIsBack) {
  BotProcess host({"--server", At(A()), "--host", "--matches", "2", "--seed", "21", "--peer-timeout-ms", "2000"});
  const auto line = host.WaitForLine("\"code\"", seconds(10));
  ASSERT_TRUE(line) << host.Errors();
  const std::string code = nlohmann::json::parse(*line)["code"].get<std::string>();
  BotProcess joiner({"--server", At(B()), "--join", code, "--matches", "2", "--seed", "22", "--peer-timeout-ms", "2000"});
  // A turn being played proves that the join across instances is complete, so the outage falls
  // within the match and not within the joining.
  ASSERT_TRUE(joiner.WaitForLine("\"event\":\"turn\"", seconds(20))) << joiner.Errors();
  redis.Stop();
  EXPECT_EQ(joiner.Wait(seconds(90)), 0) << joiner.Errors();
  EXPECT_EQ(host.Wait(seconds(90)), 0) << host.Errors();

  TestClient maker(A().Port(), "Mo");
  TestClient watcher(C().Port(), "Cleo");
  Enter({&maker, &watcher});
  maker->CreateRoom("5150", RoomOptions{});
  EXPECT_TRUE(Pump({&maker, &watcher}, [&] { return maker->InRoom(); })) << "A makes rooms alone while Redis is down";
  EXPECT_EQ(Occurrences(A().Log(), "event=directory_unreachable"), 1) << "warned once";

  ASSERT_TRUE(redis.Start());
  // The room was made during the outage, so C can learn of it only if A registers it after Redis
  // has returned.
  EXPECT_TRUE(Pump({&maker, &watcher}, [&] { return Listed(watcher, "5150"); })) << "A registered its room again";
  EXPECT_NE(A().Log().find("event=directory_back"), std::string::npos);
}

}  // namespace
}  // namespace testing
}  // namespace mb
