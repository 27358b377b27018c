// A three-run combo in the single-player scene, through real frames: while it plays, point
// tokens fly with their trails, smoke spreads from the removed blocks, bursts flash at the
// labels and the scoring panel jiggles.

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "effects/UIElementShake.h"
#include "match/SP_SingleplayerHandler.h"
#include "scenes/SinglePlayerScene.h"

namespace mb {
namespace {

using test::CountLive;

// A board on which the first block, a star left at slot 7 until the clock runs out, clears
// four cherries, then three bananas, then three stars.
constexpr std::array<int, 25> kCascadeBoard{1, 0, 3, 5, 6, 4, 4, 2, 0, 4, 4, 4, 3, 4, 3, 3, 2, 4, 3, 5, 2, 6, 3, 2, 4};

struct CascadeStage {
  CascadeStage() : scene(BuildSinglePlayerScene(runner.engine())) {
    scene.match->StartingBoard = std::vector<int>(kCascadeBoard.begin(), kCascadeBoard.end());
    scene.match->StartingPreview = std::array<int, 3>{2, 4, 6};
    scene.match->OpponentStarts = false;
    runner.Step();
    scene.match->SetDiffuculty(0.5f);
  }
  HeadlessRunner runner{46};
  SinglePlayerScene scene;
};

// Tokens set off when their blocks' glow gives way to smoke, so the two are seen together.
TEST(Cascade, FliesTokensWithTrailsOverTheSmokeEndsThemInBurstsAndJigglesThePanel) {
  CascadeStage stage;
  Engine& engine = stage.runner.engine();
  bool flightsOverSmoke = false;
  bool bursts = false;
  bool jiggled = false;
  auto* panel = stage.scene.match->LocalPlayerUI->GetComponent<UIElementShake>();
  ASSERT_TRUE(stage.runner.RunUntil(
      [&] {
        jiggled = jiggled || panel->IsActive;
        flightsOverSmoke = flightsOverSmoke || (CountLive(engine, "PointToken") > 0 &&
                                                CountLive(engine, "PointTrail") > 0 && CountLive(engine, "Smoke") > 0);
        bursts = bursts || CountLive(engine, "PointBurst") > 0;
        return stage.scene.match->LocalPlayerPoints >= 170 && flightsOverSmoke && bursts;
      },
      60 * 60));
  EXPECT_EQ(stage.scene.match->LocalPlayerPoints, 170) << "four cherries, three bananas, three stars";
  EXPECT_TRUE(jiggled);
}

}  // namespace
}  // namespace mb
