// Turns in single player go by the players' names: a stored name equal to the opponent's
// must not give the local player every turn.

#include <gtest/gtest.h>

#include "board/GameHandler.h"
#include "engine/UI.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "profile/GameStatistics.h"
#include "profile/LocalGameServices.h"
#include "scenes/SinglePlayerScene.h"

namespace mb {
namespace {

struct NamedScene {
  explicit NamedScene(const std::string& storedName, bool dummy) : runner(1), services(runner.settings) {
    runner.settings.SetString(kPlayerNameKey, storedName);
    runner.engine().SetGameServices(&services);
    scene = BuildSinglePlayerScene(runner.engine());
    scene.match->IsDummyClient = dummy;
    runner.Step();
  }
  HeadlessRunner runner;
  LocalGameServices services;
  SinglePlayerScene scene;
};

TEST(DistinctSides, AStoredNameLikeTheComputersGivesTheComputerADistinctOneAndItsTurns) {
  NamedScene s("JohnDoe", false);
  SP_SingleplayerHandler& match = *s.scene.match;
  EXPECT_EQ(match.Players[0], "JohnDoe");
  EXPECT_EQ(match.Players[1], "JohnDoe 2");
  EXPECT_EQ(s.scene.aiName->text, "JohnDoe 2");
  match.SetDiffuculty(0.5f);
  ASSERT_TRUE(match.MyTurn);
  match.MyTurnDone = true;
  match.PassTurn();
  EXPECT_TRUE(match.AiTurn) << "the computer's turn comes";
  EXPECT_FALSE(match.MyTurn);
}

TEST(DistinctSides, AnInventedOpponentNeverSharesTheLocalName) {
  // A stored name draws nothing, so the same seed invents the same opponent for any name.
  NamedScene probe("Probe", true);
  const std::string invented = probe.scene.match->Players[1];
  NamedScene s(invented, true);
  ASSERT_EQ(s.scene.match->Players[0], invented);
  EXPECT_EQ(s.scene.match->Players[1], invented + " 2");
  EXPECT_EQ(s.scene.aiName->text, s.scene.match->Players[1]);
}

}  // namespace
}  // namespace mb
