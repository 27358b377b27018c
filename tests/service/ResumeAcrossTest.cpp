// A player of a service of several servers whose new link reaches another server than the one
// that holds its room is sent there, and takes its session back; a guessed token is sent the
// same way and refused there.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServiceFixture.h"
#include "SessionPeer.h"

namespace mb {
namespace testing {
namespace {

TEST_F(Service, AReturningPlayerWhoReachesAnotherServerIsSentBackToItsRoom) {
  SessionPeer anna(A().Port(), "Anna"), bea(A().Port(), "Bea");
  ASSERT_TRUE(PumpUntil({&anna, &bea}, [&] { return anna.Welcomed && bea.Welcomed; }));
  anna.SendMessage(wire::CreateRoom{"across", 2, true, true, "", 0});
  ASSERT_TRUE(PumpUntil({&anna}, [&] { return anna.Actor != 0; }));
  bea.SendMessage(wire::JoinRoom{"across"});
  ASSERT_TRUE(PumpUntil({&anna, &bea}, [&] { return bea.Actor != 0; }));
  anna.Drop();
  ASSERT_TRUE(PumpUntil({&bea}, [&] { return bea.Saw("Away:" + std::to_string(anna.Actor)); }));

  // A new link to B: B never issued the token, but the directory knows the room.
  SessionPeer viaB(B().Port(), "Anna", anna.TakeAway());
  ASSERT_TRUE(PumpUntil({&viaB}, [&] { return !viaB.RedirectedTo.empty() || !viaB.Refusals.empty(); }));
  ASSERT_EQ(viaB.RedirectedTo, At(A())) << (viaB.Refusals.empty() ? "" : viaB.Refusals.front());
  EXPECT_FALSE(viaB.ResumedOk);

  // A guessed token names the room too: it is sent to A as well, and A refuses it.
  SessionPeer guess(B().Port(), "Eve", SessionPeer::Taken{std::string(32, 'e'), 0, "across"});
  ASSERT_TRUE(PumpUntil({&guess}, [&] { return !guess.RedirectedTo.empty() || !guess.Refusals.empty(); }));
  SessionPeer guessAtA(A().Port(), "Eve", SessionPeer::Taken{std::string(32, 'e'), 0, "across"});
  ASSERT_TRUE(PumpUntil({&guessAtA}, [&] { return !guessAtA.Refusals.empty() || guessAtA.ResumedOk; }));
  EXPECT_EQ(guessAtA.Refusals.front(), "Resume:ResumeRefused:unknown token");

  SessionPeer back(A().Port(), "Anna", anna.TakeAway());
  ASSERT_TRUE(PumpUntil({&back, &bea}, [&] { return back.ResumedOk && bea.Saw("Back:" + std::to_string(anna.Actor)); }))
      << (back.Refusals.empty() ? "" : back.Refusals.front());
  back.CallTo(bea.Actor, "Here again");
  ASSERT_TRUE(PumpUntil({&back, &bea}, [&] { return bea.Calls.size() == 1; }));
}

}  // namespace
}  // namespace testing
}  // namespace mb
