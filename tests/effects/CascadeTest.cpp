// A three-run combo in the single-player scene, through real frames: while it plays, point
// tokens fly with their trails, smoke spreads from the removed blocks, bursts flash at the
// labels and the scoring panel jiggles.

#include <gtest/gtest.h>

#include "support/CascadeStage.h"
#include "EffectTestSupport.h"
#include "effects/UIElementShake.h"
#include "support/ShowingRunner.h"

namespace mb {
namespace {

using test::CountLive;

struct CascadeMatch {
  CascadeMatch() : scene(test::StageCascade(runner.engine())) {
    runner.Step();
    test::StartCascade(scene);
  }
  test::ShowingRunner runner{46};
  SinglePlayerScene scene;
};

// Tokens set off when their blocks' glow gives way to smoke, so the two are seen together.
TEST(Cascade, FliesTokensWithTrailsOverTheSmokeEndsThemInBurstsAndJigglesThePanel) {
  CascadeMatch stage;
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
        return stage.scene.match->LocalPlayerPoints >= test::kCascadePoints && flightsOverSmoke && bursts;
      },
      60 * 60));
  EXPECT_EQ(stage.scene.match->LocalPlayerPoints, test::kCascadePoints);
  EXPECT_TRUE(jiggled);
}

}  // namespace
}  // namespace mb
