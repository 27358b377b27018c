// Curved flights: the advancing curve form, the token's trail at any frame rate, the five end
// bursts, and the active block's arrival.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EffectTestSupport.h"
#include "effects/PointEndEffectHandler.h"
#include "effects/QuadraticCurve.h"
#include "engine/UI.h"
#include "match/PreviewBlockHandler.h"
#include "support/ShowingRunner.h"

namespace mb {
namespace {

using test::CountLive;
using test::LaunchToken;

struct AdvanceCase {
  const char* name;
  float length;
  float interval;
  int calls;
  float expectedT;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const AdvanceCase& c, std::ostream* out) { *out << c.name; }

class AdvancingCurve : public ::testing::TestWithParam<AdvanceCase> {};

// Both forms agree: the advancing one adds the interval first, then evaluates, unclamped.
TEST_P(AdvancingCurve, AddsTheIntervalFirstThenEvaluatesUnclamped) {
  const AdvanceCase c = GetParam();
  const Vector3 p0{1, 2, 3}, c0{5, 5, 5}, p1{-3, 0, 9};
  float effectTime = 0.0f;
  Vector3 at;
  for (int i = 0; i < c.calls; ++i) {
    at = AdvanceAlongCurve(effectTime, c.length, c.interval, p0, c0, p1);
  }
  EXPECT_FLOAT_EQ(effectTime, c.interval * static_cast<float>(c.calls));
  const Vector3 expected = GetQuadraticCoordinates(c.expectedT, p0, c0, p1);
  EXPECT_NEAR(at.x, expected.x, 1e-5f);
  EXPECT_NEAR(at.y, expected.y, 1e-5f);
  EXPECT_NEAR(at.z, expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AdvancingCurve,
    ::testing::Values(AdvanceCase{"FirstCallIsAlreadyOneIntervalIn", 1.0f, 0.25f, 1, 0.25f},
                      AdvanceCase{"Halfway", 1.5f, 0.25f, 3, 0.5f}, AdvanceCase{"ExactlyAtTheEnd", 1.0f, 0.5f, 2, 1.0f},
                      AdvanceCase{"OneIntervalPastTheEnd", 1.0f, 0.5f, 3, 1.5f},
                      AdvanceCase{"NoLengthIsAtTheEnd", 0.0f, 0.1f, 1, 1.0f}),
    [](const auto& test) { return test.param.name; });

TEST(QuadraticCurveHalfway, IsTheWeightedMeanOfStartControlAndEnd) {
  const Vector3 at = PointEffectHandler::GetQuadraticCoordinates(0.5f, {1, 2, 3}, {5, 5, 5}, {-3, 0, 9});
  EXPECT_EQ(at, (Vector3{2.0f, 3.0f, 5.5f}));
}

// Frame intervals below, at and above the trail's 0.025 s spacing, down to a stalled frame.
class TrailAtFrameRate : public ::testing::TestWithParam<float> {};

TEST_P(TrailAtFrameRate, LeavesAtMostOneDotPerFrameAndNoneBeforeTheStart) {
  const float step = GetParam();
  test::ShowingRunner runner(1, step);
  Engine& engine = runner.engine();
  runner.Step();
  PointEffectHandler& flight = LaunchToken(engine);
  const float interval = flight.TrailSpawnInterval;
  std::weak_ptr<GameObject> token = flight.gameObject().WeakRef();
  int dots = 0;
  int flightFrames = 0;
  bool launched = false;
  for (int frame = 0; frame < 100000 && !token.expired(); ++frame) {
    runner.Step();
    const int now = CountLive(engine, "PointTrail");
    EXPECT_LE(now - dots, 1) << "frame " << frame;
    dots = now;
    if (token.expired()) {
      break;
    }
    launched = launched || flight.EffectActive;
    EXPECT_TRUE(launched || now == 0) << "a dot before the flight";
    flightFrames += flight.EffectActive ? 1 : 0;
  }
  // Dots live 5 s, longer than the flight, so every dot left is still counted here. A frame
  // slower than the spacing leaves one dot every flight frame but the launch and, as its clocks
  // differ, perhaps one frame resting at the end; a faster one leaves a dot at least every
  // spacing plus one frame.
  if (step >= interval) {
    EXPECT_GE(dots, flightFrames - 2);
  } else {
    EXPECT_GE(dots, static_cast<int>(1.5f / (interval + step)) - 1);
  }
  EXPECT_LE(dots, flightFrames);
}

INSTANTIATE_TEST_SUITE_P(Intervals, TrailAtFrameRate, ::testing::Values(1.0f / 240, 1.0f / 60, 0.025f, 1.0f / 30, 0.1f, 0.7f));

TEST(TrailDots, KeepTheTokensTurnFromTheFrameTheyWereLeft) {
  test::ShowingRunner runner(1, 1.0f / 30);
  Engine& engine = runner.engine();
  runner.Step();
  PointEffectHandler& flight = LaunchToken(engine);
  ASSERT_TRUE(runner.RunUntil([&] { return CountLive(engine, "PointTrail") >= 10; }, 400));
  const GameObject* newest = nullptr;
  for (const auto& object : engine.World().Objects()) {
    if (object->name == "PointTrail" && !object->IsDestroyed()) {
      newest = object.get();
    }
  }
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->transform.Rotation(), flight.transform().Rotation());
  EXPECT_NE(newest->transform.Rotation(), Quaternion::Identity()) << "the token spins, so its dots are turned";
}

// The five bursts of one token, captured in the frame the flight ends.
class EndBursts : public ::testing::Test {
 protected:
  void SetUp() override {
    runner.Step();
    LaunchToken(runner.engine());
    ASSERT_TRUE(runner.RunUntil([&] { return CountLive(runner.engine(), "PointBurst") > 0; }, 400));
    end = runner.engine().Time().time;
    for (const auto& object : runner.engine().World().Objects()) {
      if (auto* burst = object->GetComponent<PointEndEffectHandler>()) {
        bursts.push_back(burst);
      }
    }
  }
  test::ShowingRunner runner{1};
  float end = 0.0f;
  std::vector<PointEndEffectHandler*> bursts;
};

TEST_F(EndBursts, FiveStartPointTwoSecondsApartTheFirstAtTheFlightsEnd) {
  ASSERT_EQ(bursts.size(), 5u);
  for (std::size_t k = 0; k < bursts.size(); ++k) {
    EXPECT_FLOAT_EQ(bursts[k]->StartTime, end + 0.2f * static_cast<float>(k)) << "burst " << k;
    EXPECT_FLOAT_EQ(bursts[k]->FadeOutDuration, 0.6f);
    EXPECT_EQ(bursts[k]->gameObject().transform.Rotation(), Quaternion::Identity());
  }
}

TEST_F(EndBursts, AWaitingBurstIsUnseenAndUnfadedThenGrowsToThreeTimesAndFadesOut) {
  ASSERT_EQ(bursts.size(), 5u);
  PointEndEffectHandler& last = *bursts.back();
  std::weak_ptr<GameObject> alive = last.gameObject().WeakRef();
  runner.RunFor(0.7f);
  EXPECT_EQ(last.gameObject().transform.localScale, (Vector3{0, 0, 1}));
  EXPECT_FALSE(last.FadeOut);
  EXPECT_EQ(last.gameObject().GetComponent<UIImage>()->color.a, 1.0f);
  // Its start at 0.8 s, then 0.6 s of fade: gone to nothing, still growing.
  runner.RunFor(0.75f);
  EXPECT_EQ(last.gameObject().GetComponent<UIImage>()->color.a, 0.0f);
  const float k = last.ScaleDelta / last.LifeTime;
  EXPECT_GT(k, 0.5f);
  EXPECT_NEAR(last.gameObject().transform.localScale.x, 3.0f * k, 1e-5f);
  EXPECT_EQ(last.gameObject().transform.localScale.z, 1.0f);
  const Quaternion turn = Quaternion::AngleAxis(k * 2.0f, Vector3::Forward());  // two degrees at full growth
  EXPECT_NEAR(last.gameObject().transform.localRotation.z, turn.z, 1e-5f);
  runner.RunFor(0.5f);
  EXPECT_TRUE(alive.expired() || alive.lock()->IsDestroyed()) << "a burst lasts one second of growth";
}

TEST(TokenDeathEffect, ComesOnceWhereTheFlightEndsAndGoesAfterItsDelay) {
  test::ShowingRunner runner(1);
  runner.Step();
  PointEffectHandler& flight = LaunchToken(runner.engine(), 0.5f, 0.5f);
  flight.SetDeathEffectTemplate(Prefab{"Sparkle", [](GameObject&) {}}, 2.0f);
  EXPECT_FLOAT_EQ(flight.DeathEffectLifeTime, runner.engine().Time().time + 2.0f);
  ASSERT_TRUE(runner.RunUntil([&] { return CountLive(runner.engine(), "Sparkle") > 0; }, 200));
  EXPECT_EQ(CountLive(runner.engine(), "Sparkle"), 1);
  const Vector3 at = runner.engine().World().Find("Sparkle")->transform.Position();
  EXPECT_NEAR(at.x, 900.0f, 1.0f);
  EXPECT_NEAR(at.y, 1800.0f, 60.0f);
  runner.RunFor(flight.DeathEffectDestroyDelay);
  EXPECT_EQ(CountLive(runner.engine(), "Sparkle"), 1) << "still there until its delay and the last 0.1 s";
  runner.RunFor(0.15f);
  EXPECT_EQ(CountLive(runner.engine(), "Sparkle"), 0);
}

// Frame intervals that do and do not divide the one-second arrival.
class ArrivalAtFrameRate : public ::testing::TestWithParam<float> {};

TEST_P(ArrivalAtFrameRate, FollowsTheSharedCurveAndLandsExactlySquare) {
  test::ShowingRunner runner(1, GetParam());
  Engine& engine = runner.engine();
  GameObject& block = engine.World().Create("Block");
  auto& arrival = block.AddComponent<SP_PreviewBlockHandler>();
  runner.Step();
  arrival.ActivateMovement(1.0f);
  bool sawMidFlight = false;
  for (int i = 0; i < 10000 && arrival.IsActive; ++i) {
    runner.Step();
    if (arrival.IsActive) {
      const Vector3 expected = GetQuadraticCoordinates(arrival.EffectTime / arrival.EffectLength, arrival.StartPoint,
                                                       arrival.MiddlePoint, arrival.EndPoint);
      EXPECT_NEAR(Vector3::Distance(block.transform.Position(), expected), 0.0f, 1e-4f);
      sawMidFlight = true;
    }
  }
  EXPECT_TRUE(sawMidFlight || GetParam() >= 1.0f);
  EXPECT_FALSE(arrival.IsActive);
  EXPECT_EQ(block.transform.Position(), (Vector3{2, 5, 0}));
  EXPECT_EQ(block.transform.Rotation(), Quaternion::Identity());
}

INSTANTIATE_TEST_SUITE_P(Intervals, ArrivalAtFrameRate, ::testing::Values(1.0f / 240, 1.0f / 60, 1.0f / 7, 0.3f, 1.0f, 2.5f));

}  // namespace
}  // namespace mb
