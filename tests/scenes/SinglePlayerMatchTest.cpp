// Whole single-player matches, headless through real frames: the computer opponent against
// the autopilot pressing like a person.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "ai/Autopilot.h"
#include "ai/SP_AITurn.h"
#include "board/FieldObject.h"
#include "board/GameHandler.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "scenes/SinglePlayerScene.h"

namespace mb {
namespace {

// The single-player scene with the autopilot on the local side, its match under way.
struct AutopilotMatch {
  explicit AutopilotMatch(std::uint64_t seed) : runner(seed), scene(BuildSinglePlayerScene(runner.engine())) {
    auto& pilot = runner.engine().World().Create("Autopilot").AddComponent<Autopilot>();
    pilot.Press = [this](Vector2 screen) { runner.input.PressNextFrame(screen); };
    pilot.DifficultyFactor = 0.5f;
    runner.Step();
    scene.match->SetDiffuculty(0.5f);
  }
  bool PlayToADecision() { return runner.RunUntil([&] { return scene.match->GameDone; }, 60 * 60 * 60); }

  HeadlessRunner runner;
  SinglePlayerScene scene;
};

TEST(SinglePlayerMatch, AutopilotAgainstTheComputerPlaysToADecision) {
  AutopilotMatch game(11);
  const auto& match = *game.scene.match;
  ASSERT_TRUE(game.PlayToADecision()) << "local " << match.LocalPlayerPoints << " ai " << match.RemotePlayerPoints;
  EXPECT_GE(std::abs(match.LocalPlayerPoints - match.RemotePlayerPoints), 500);
}

// Blocks (on the board and in the preview) are named by their type, so they count together.
std::map<std::string, int> ObjectsByKind(const SceneWorld& world) {
  std::map<std::string, int> counts;
  for (const auto& object : world.Objects()) {
    if (!object->IsDestroyed()) {
      ++counts[object->GetComponent<FieldObject>() ? "(blocks)" : object->name];
    }
  }
  return counts;
}

// Every effect, token and one-shot player a match makes ends by itself: afterwards the scene
// holds no more objects of any kind than before.
TEST(SinglePlayerMatch, AWholeMatchLeavesNoObjectsBehind) {
  AutopilotMatch game(1);
  game.runner.Step();
  const auto before = ObjectsByKind(game.runner.engine().World());
  ASSERT_TRUE(game.PlayToADecision());
  game.runner.RunFor(10.0f);  // the last run's effects, tokens and sounds play out
  for (const auto& [kind, count] : ObjectsByKind(game.runner.engine().World())) {
    const auto it = before.find(kind);
    EXPECT_LE(count, it == before.end() ? 0 : it->second) << kind;
  }
}

}  // namespace
}  // namespace mb
