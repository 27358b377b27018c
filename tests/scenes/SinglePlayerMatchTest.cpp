// Whole single-player matches, headless through real frames: the computer opponent against
// the autopilot pressing like a person.

#include <gtest/gtest.h>

#include <cmath>

#include "ai/Autopilot.h"
#include "ai/SP_AITurn.h"
#include "board/GameHandler.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "scenes/SinglePlayerScene.h"

namespace mb {
namespace {

TEST(SinglePlayerMatch, AutopilotAgainstTheComputerPlaysToADecision) {
  HeadlessRunner runner(11);
  SinglePlayerScene scene = BuildSinglePlayerScene(runner.engine());
  auto& pilot = runner.engine().World().Create("Autopilot").AddComponent<Autopilot>();
  pilot.Press = [&runner](Vector2 screen) { runner.input.PressNextFrame(screen); };
  pilot.DifficultyFactor = 0.5f;
  runner.Step();
  scene.match->SetDiffuculty(0.5f);
  const bool decided = runner.RunUntil([&] { return scene.match->GameDone; }, 60 * 60 * 60);
  ASSERT_TRUE(decided) << "local " << scene.match->LocalPlayerPoints << " ai " << scene.match->RemotePlayerPoints;
  EXPECT_GE(std::abs(scene.match->LocalPlayerPoints - scene.match->RemotePlayerPoints), 500);
}

}  // namespace
}  // namespace mb
