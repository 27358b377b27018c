// A player whose link drops keeps its place in the room for the grace window and takes its
// session back with its token over a new link, missing nothing; a token that is guessed,
// used twice, too late or for no match is refused with its reason and harms nobody.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SessionPeer.h"
#include "TestClient.h"
#include "TestServer.h"

namespace mb {
namespace testing {
namespace {

void PumpFor(const std::vector<SessionPeer*>& peers, int ms) { PumpUntil(peers, [] { return false; }, ms); }

class Resume : public ::testing::Test {
 protected:
  // A short peer timeout lets a dropped link be noticed within about three seconds.
  explicit Resume(std::string graceMs = "8000")
      : server({"--peer-timeout-ms", "1000", "--resume-grace-ms", std::move(graceMs)}) {}

  void SetUp() override {
    ASSERT_TRUE(server.Running());
    anna = std::make_unique<SessionPeer>(server.Port(), "Anna");
    bea = std::make_unique<SessionPeer>(server.Port(), "Bea");
    ASSERT_TRUE(PumpUntil({anna.get(), bea.get()}, [&] { return anna->Welcomed && bea->Welcomed; }));
    ASSERT_EQ(anna->Token.size(), wire::kResumeTokenLength);
    EXPECT_NE(anna->Token, bea->Token);
    anna->SendMessage(wire::CreateRoom{"held", 2, true, true, "", 0});
    ASSERT_TRUE(PumpUntil({anna.get()}, [&] { return anna->Actor != 0; }));
    bea->SendMessage(wire::JoinRoom{"held"});
    ASSERT_TRUE(PumpUntil({anna.get(), bea.get()}, [&] { return bea->Actor != 0; }));
  }

  // Anna's link dies; Bea hears that her place is held.
  void DropAnna() {
    anna->Drop();
    ASSERT_TRUE(PumpUntil({bea.get()}, [&] { return bea->Saw("Away:" + std::to_string(anna->Actor)); }));
  }

  std::unique_ptr<SessionPeer> Return(const SessionPeer::Taken& taken) {
    auto back = std::make_unique<SessionPeer>(server.Port(), "Anna", taken);
    PumpUntil({back.get(), bea.get()}, [&] { return back->ResumedOk || !back->Refusals.empty(); });
    return back;
  }

  TestServer server;
  std::unique_ptr<SessionPeer> anna, bea;
};

TEST_F(Resume, ADroppedPlayerTakesBackItsPlaceAndMissesNothing) {
  const int annaActor = anna->Actor;
  DropAnna();
  // Calls for Anna while she is away wait for her.
  for (const char* name : {"One", "Two", "Three"}) bea->CallTo(annaActor, name);
  PumpFor({bea.get()}, 200);
  EXPECT_TRUE(bea->Refusals.empty()) << bea->Refusals.front();

  auto back = Return(anna->TakeAway());
  ASSERT_TRUE(back->ResumedOk) << (back->Refusals.empty() ? "no answer" : back->Refusals.front());
  EXPECT_EQ(back->ServerHad, anna->Sent) << "the server says how much of Anna's it had";
  ASSERT_TRUE(PumpUntil({back.get(), bea.get()}, [&] { return back->Calls.size() == 3 && bea->Saw("Back:" + std::to_string(annaActor)); }));
  EXPECT_EQ(back->Calls, (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_NE(back->Token, anna->Token) << "a token is good once";

  // The same actor, still the master, and the room works both ways.
  back->CallTo(bea->Actor, "Hello again");
  ASSERT_TRUE(PumpUntil({back.get(), bea.get()}, [&] { return bea->Calls.size() == 1; }));
  EXPECT_EQ(bea->Master, annaActor);
  PumpFor({back.get(), bea.get()}, 300);
  EXPECT_FALSE(bea->Saw("Left:" + std::to_string(annaActor)));
}

TEST_F(Resume, ANewLinkBeforeTheOldOneIsMissedReplacesIt) {
  // The old link still looks alive to the server: the new one takes over and the old is told.
  auto back = Return(anna->TakeAway());
  ASSERT_TRUE(back->ResumedOk);
  ASSERT_TRUE(PumpUntil({anna.get(), back.get()}, [&] { return anna->Disconnected; }));
  EXPECT_EQ(anna->DisconnectReason, static_cast<std::uint32_t>(wire::DisconnectReason::Replaced));
  PumpFor({back.get(), bea.get()}, 300);
  EXPECT_TRUE(bea->Events.empty()) << "Bea never saw Anna away: " << bea->Events.front();
}

// Each refused resume names its reason, takes nobody's place and leaves the room as it was.
struct AbuseCase {
  const char* Name;
  const char* Reason;
  std::function<SessionPeer::Taken(Resume&)> Token;
};

TEST_F(Resume, AbusedTokensAreRefusedWithTheirReason) {
  const int annaActor = anna->Actor;
  DropAnna();
  const SessionPeer::Taken real = anna->TakeAway();
  auto lobbyOnly = std::make_unique<SessionPeer>(server.Port(), "Lou");
  ASSERT_TRUE(PumpUntil({lobbyOnly.get()}, [&] { return lobbyOnly->Welcomed; }));

  const std::vector<AbuseCase> cases = {
      {"guessed", "unknown token", [](Resume&) { return SessionPeer::Taken{std::string(32, 'a'), 0, "held"}; }},
      {"not hex length", "", [](Resume&) { return SessionPeer::Taken{std::string(33, 'a'), 0, "held"}; }},
      {"no match", "no match to take back", [&](Resume&) { return SessionPeer::Taken{lobbyOnly->Token, 0, "held"}; }},
      {"count ahead", "the client's count does not match the session",
       [&](Resume&) { return SessionPeer::Taken{real.Token, real.Received + 50, real.Room}; }},
  };
  for (const AbuseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto thief = Return(c.Token(*this));
    EXPECT_FALSE(thief->ResumedOk);
    ASSERT_EQ(thief->Refusals.size(), 1u);
    if (*c.Reason) {
      EXPECT_EQ(thief->Refusals.front(), std::string("Resume:ResumeRefused:") + c.Reason);
    } else {
      EXPECT_EQ(thief->Refusals.front().rfind("Resume:StringTooLong", 0), 0u) << thief->Refusals.front();
    }
  }
  EXPECT_FALSE(lobbyOnly->Disconnected) << "the lobby player keeps its session";

  // After all that, Anna herself still gets her place back, and only once.
  auto back = Return(real);
  ASSERT_TRUE(back->ResumedOk);
  EXPECT_EQ(back->Actor, 0) << "no second RoomJoined: the room is hers already";
  auto again = Return(real);
  ASSERT_FALSE(again->Refusals.empty());
  EXPECT_EQ(again->Refusals.front(), "Resume:ResumeRefused:the token was already used");
  PumpFor({back.get(), bea.get()}, 200);
  EXPECT_EQ(bea->Events, (std::vector<std::string>{"Away:" + std::to_string(annaActor), "Back:1"}));
}

class ShortGrace : public Resume {
 protected:
  ShortGrace() : Resume("1000") {}
};

TEST_F(ShortGrace, AfterTheGraceWindowThePlayerHasLeftAndTheTokenSaysSo) {
  DropAnna();
  const SessionPeer::Taken late = anna->TakeAway();
  ASSERT_TRUE(PumpUntil({bea.get()}, [&] { return bea->Saw("Left:" + std::to_string(anna->Actor)); }));
  auto back = Return(late);
  ASSERT_FALSE(back->Refusals.empty());
  EXPECT_EQ(back->Refusals.front(), "Resume:ResumeRefused:the grace window has passed");
  // The refused link may still say hello as a new player.
  back->SendMessage(wire::Hello{wire::kProtocolVersion, kSessionPeerVersion, "Anna"});
  ASSERT_TRUE(PumpUntil({back.get()}, [&] { return back->Welcomed; }));
}

// The client library over the same server: it takes its session back on its own.
bool PairInRoom(TestClient& anna, TestClient& bea) {
  const std::vector<TestClient*> both{&anna, &bea};
  if (!ConnectAll(both) || !anna->CreateRoom("again", RoomOptions{2, true, true})) return false;
  if (!Pump(both, [&] { return anna->InRoom(); })) return false;
  return bea->JoinRoom("again") && Pump(both, [&] { return bea->InRoom() && anna->OtherPlayers().size() == 1; });
}

TEST(ClientResume, CallsEitherWayWhileTheLinkIsDownArriveOnceAndInOrder) {
  TestServer server({"--peer-timeout-ms", "1000"});
  ASSERT_TRUE(server.Running());
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  ASSERT_TRUE(PairInRoom(anna, bea));
  const std::vector<TestClient*> both{&anna, &bea};
  // Off for longer than the server needs to notice: Bea sees Anna away, then back.
  anna->DropLink(3500);
  EXPECT_TRUE(anna->Resuming());
  EXPECT_TRUE(anna->InRoom()) << "the room is still ours while the link is down";
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(bea->CallOthers("ToAnna", CallArgs{std::int32_t{i}}));
    ASSERT_TRUE(anna->CallOthers("ToBea", CallArgs{std::int32_t{i}})) << "a call made offline waits for the link";
  }
  ASSERT_TRUE(Pump(both, [&] { return anna.Saw("Restored") && anna.Calls.size() == 5 && bea.Calls.size() == 5; }));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(anna.Calls[static_cast<std::size_t>(i)].Args, (CallArgs{std::int32_t{i}}));
    EXPECT_EQ(bea.Calls[static_cast<std::size_t>(i)].Args, (CallArgs{std::int32_t{i}}));
  }
  EXPECT_TRUE(anna.Saw("Interrupted"));
  EXPECT_FALSE(anna.Saw("Disconnected:ConnectionLost"));
  EXPECT_TRUE(bea.Saw("PlayerAway:#1 'Anna'"));
  ASSERT_TRUE(Pump(both, [&] { return bea.Saw("PlayerBack:#1 'Anna'"); }));
  PumpFor(both, 300);
  EXPECT_EQ(anna.Calls.size(), 5u) << "nothing arrives twice";
  EXPECT_EQ(bea.Calls.size(), 5u);
  EXPECT_EQ(anna->Resumes(), 1);
  EXPECT_TRUE(anna->IsMasterClient());
}

TEST(ClientResume, AGoodbyeWhileTheLinkIsDownEndsAtOnce) {
  TestServer server({"--peer-timeout-ms", "1000"});
  ASSERT_TRUE(server.Running());
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  ASSERT_TRUE(PairInRoom(anna, bea));
  anna->DropLink(60000);
  anna->Disconnect();
  ASSERT_TRUE(Pump({&anna}, [&] { return anna->State() == ClientState::Disconnected; }, {}, 2000));
  EXPECT_TRUE(anna.Saw("Disconnected:ClientDisconnect"));
  EXPECT_FALSE(anna->Resuming());
}

TEST(ClientResume, PastTheGraceWindowTheClientReportsTheLostConnection) {
  TestServer server({"--peer-timeout-ms", "1000", "--resume-grace-ms", "1000"});
  ASSERT_TRUE(server.Running());
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  ASSERT_TRUE(PairInRoom(anna, bea));
  const std::vector<TestClient*> both{&anna, &bea};
  anna->DropLink(6000);
  ASSERT_TRUE(Pump(both, [&] { return anna.Saw("Disconnected:ConnectionLost"); }));
  EXPECT_FALSE(anna.Saw("Restored"));
  EXPECT_TRUE(Pump({&bea}, [&] { return bea.Saw("PlayerLeft:#1 'Anna'"); }));
  // The session's grace (one second) ends the client's own wait: it gives up before the server
  // could refuse it.
  EXPECT_NE(anna->GaveUp().find("grace window"), std::string::npos) << anna->GaveUp();
  EXPECT_FALSE(anna->InRoom());
}

}  // namespace
}  // namespace testing
}  // namespace mb
