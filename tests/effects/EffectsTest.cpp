// The curve helper, the point token's wait and flight, the timed effect and the panel shake.

#include <gtest/gtest.h>

#include "effects/EffectContent.h"
#include "effects/ParticleEffectHandler.h"
#include "effects/PointEffectHandler.h"
#include "effects/QuadraticCurve.h"
#include "effects/UIElementShake.h"
#include "engine/UI.h"
#include "platform/headless/Headless.h"
#include "support/ShowingRunner.h"

namespace mb {
namespace {

// One sample of the curve: t runs from 0 at the start point to 1 at the end point, and expected is
// the exact position there.
struct CurveCase {
  float t;
  Vector3 expected;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const CurveCase& c, std::ostream* out) { *out << "t = " << c.t; }

class QuadraticCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(QuadraticCurve, PassesThroughItsEndsAndBendsTowardsTheControlPoint) {
  const CurveCase c = GetParam();
  // Start (0, 0), control (1, 1), end (2, 0), weighted (1 - t)^2, 2t(1 - t) and t^2. At t = 0.5
  // that gives (1, 0.5), half as high as the control point; at t = 2 the weights are 1, -4 and 4,
  // which gives (4, -4).
  const Vector3 at = GetQuadraticCoordinates(c.t, {0, 0, 0}, {1, 1, 0}, {2, 0, 0});
  EXPECT_FLOAT_EQ(at.x, c.expected.x);
  EXPECT_FLOAT_EQ(at.y, c.expected.y);
  EXPECT_FLOAT_EQ(at.z, c.expected.z);
}

INSTANTIATE_TEST_SUITE_P(Points, QuadraticCurve,
                         ::testing::Values(CurveCase{0.0f, {0, 0, 0}}, CurveCase{1.0f, {2, 0, 0}},
                                           CurveCase{0.5f, {1, 0.5f, 0}},
                                           // unclamped: past the end it keeps going
                                           CurveCase{2.0f, {4, -4, 0}}));

class EffectScene : public ::testing::Test {
 protected:
  test::ShowingRunner runner{1};
  Engine& engine() { return runner.engine(); }
  float Now() { return engine().Time().time; }
};

TEST_F(EffectScene, TokenWaitsUnseenThenFliesIntoItsEndPointAndGoes) {
  GameObject& canvas = engine().World().Create("Canvas");
  runner.Step();
  // Created without a parent, so the parent check below shows that the handler itself hangs the
  // token on gameCanvas.
  GameObject& token = engine().World().Instantiate(PointTokenPrefab(GameVariant::SinglePlayer), {3, 3, 0});
  auto* flight = token.GetComponent<PointEffectHandler>();
  // The lookup by base type has to find the single-player subclass, which is what this prefab
  // variant carries.
  ASSERT_NE(dynamic_cast<SP_PointEffectHandler*>(flight), nullptr);
  flight->gameCanvas = &canvas;
  flight->SetCoordinates({100, 200, 0}, {900, 200, 0}, {900, 1800, 0});
  token.transform.SetPosition({100, 200, 0});
  flight->SetStartDelay(1.5f);
  flight->EffectLength = 1.5f;
  const float launched = Now();
  // The token removes itself during the run, so its end is checked through a weak reference and
  // not through the plain one.
  std::weak_ptr<GameObject> alive = token.WeakRef();

  runner.RunFor(1.4f);
  EXPECT_EQ(token.transform.Parent(), &canvas);
  EXPECT_EQ(token.transform.Position(), (Vector3{100, 200, 0})) << "no movement before the start";
  EXPECT_FALSE(token.GetComponent<UIImage>()->enabled);
  ASSERT_TRUE(runner.RunUntil([&] { return flight->EffectActive; }, 30));
  EXPECT_GE(Now(), launched + 1.5f - 1e-3f);
  EXPECT_TRUE(token.GetComponent<UIImage>()->enabled);
  ASSERT_TRUE(runner.RunUntil([&] { return !flight->EffectActive; }, 200));
  // A quadratic curve arrives here straight upwards, at 2 * (1800 - 200) = 3200 units per unit of
  // t. Flown evenly in 1.5 s, one 1/60 s frame adds about 36 to y but only about 0.1 to x, hence
  // the two very different tolerances.
  EXPECT_NEAR(token.transform.Position().x, 900.0f, 1.0f);
  EXPECT_NEAR(token.transform.Position().y, 1800.0f, 40.0f) << "at most one frame past the end";
  runner.RunFor(0.2f);
  EXPECT_TRUE(alive.expired() || alive.lock()->IsDestroyed());
}

struct TimedCase {
  bool followUp;
  int expectedFollowUps;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const TimedCase& c, std::ostream* out) { *out << (c.followUp ? "with a follow-up" : "without a follow-up"); }

class TimedEffect : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedEffect, GoesAfterItsMomentLeavingItsFollowUpOnce) {
  const TimedCase c = GetParam();
  test::ShowingRunner runner(1);
  Engine& engine = runner.engine();
  GameObject& glow = engine.World().Instantiate(ChargeEffectPrefab(), {2, 1, -0.125f});
  auto* timed = glow.GetComponent<ParticleEffectHandler>();
  timed->SetDestroyDelay(1.5f);
  if (c.followUp) {
    // The follow-up's builder is empty: only its name, its number and its place matter here. It
    // gets the same 1.5 s as the glow's own end.
    timed->SetDeathEffectTemplate(Prefab{"Puff", [](GameObject&) {}}, 1.5f);
  }
  std::weak_ptr<GameObject> alive = glow.WeakRef();
  // The two runs bracket the 1.5 s moment: still there at 1.45 s, gone by 1.75 s.
  runner.RunFor(1.45f);
  EXPECT_FALSE(alive.expired());
  runner.RunFor(0.3f);
  EXPECT_TRUE(alive.expired() || alive.lock()->IsDestroyed());
  int puffs = 0;
  for (const auto& object : engine.World().Objects()) {
    if (object->name == "Puff") {
      ++puffs;
      EXPECT_EQ(object->transform.Position(), (Vector3{2, 1, -0.125f}));
    }
  }
  EXPECT_EQ(puffs, c.expectedFollowUps);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, TimedEffect, ::testing::Values(TimedCase{false, 0}, TimedCase{true, 1}));

TEST_F(EffectScene, ShakeCirclesItsRestPointAndStopLeavesItExactlyThere) {
  GameObject& panel = engine().World().Create("Panel");
  // A depth other than 0 makes it visible that shaking flattens z to 0 and that stopping restores
  // it.
  panel.transform.localPosition = {10, 20, 5};
  auto& shake = panel.AddComponent<UIElementShake>();
  runner.Step();
  shake.Activate();
  runner.Step(3);
  const Vector3 moved = panel.transform.localPosition;
  EXPECT_NEAR(Vector3::Distance(moved, {10, 20, 0}), 1.25f, 1e-3f);
  EXPECT_EQ(moved.z, 0.0f);
  shake.Activate();  // restarting goes back to rest first
  // No frame runs between the call and this check, so Activate itself has to put the panel back.
  EXPECT_EQ(panel.transform.localPosition, (Vector3{10, 20, 5}));
  runner.Step();
  shake.Stop();
  EXPECT_EQ(panel.transform.localPosition, (Vector3{10, 20, 5}));
  EXPECT_FALSE(shake.IsActive);
  // One more frame proves that a stopped shake no longer moves the panel.
  runner.Step();
  EXPECT_EQ(panel.transform.localPosition, (Vector3{10, 20, 5}));
}

}  // namespace
}  // namespace mb
