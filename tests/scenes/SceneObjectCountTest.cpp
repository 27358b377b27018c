// A whole match leaves nothing behind: every effect, token and one-shot player made along the
// way ends by itself, so the scene holds no more objects of any kind after a match than before.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ai/Autopilot.h"
#include "board/FieldObject.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "scenes/SinglePlayerScene.h"

namespace mb {
namespace {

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

TEST(SceneObjectCount, AWholeMatchLeavesNoObjectsBehind) {
  HeadlessRunner runner(1);
  SinglePlayerScene scene = BuildSinglePlayerScene(runner.engine());
  auto& pilot = runner.engine().World().Create("Autopilot").AddComponent<Autopilot>();
  pilot.Press = [&runner](Vector2 screen) { runner.input.PressNextFrame(screen); };
  pilot.DifficultyFactor = 0.5f;
  runner.Step();
  scene.match->SetDiffuculty(0.5f);
  runner.Step();
  const auto before = ObjectsByKind(runner.engine().World());
  ASSERT_TRUE(runner.RunUntil([&] { return scene.match->GameDone; }, 60 * 60 * 60));
  runner.RunFor(10.0f);  // the last run's effects, tokens and sounds play out
  const auto after = ObjectsByKind(runner.engine().World());
  for (const auto& [name, count] : after) {
    const auto it = before.find(name);
    EXPECT_LE(count, it == before.end() ? 0 : it->second) << name;
  }
}

}  // namespace
}  // namespace mb
