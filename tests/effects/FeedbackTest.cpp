// Block feedback: the smoke puff's timeline, the removal flash with its puff, and the selection
// marker driven by the local turn clock.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "EffectTestSupport.h"
#include "board/MatchController.h"
#include "effects/RemoveEffectHandler.h"
#include "effects/RemoveEffectSpawner.h"
#include "effects/SelectionSlotEffectHandler.h"
#include "effects/UIElementShake.h"
#include "engine/Sprite.h"
#include "scenes/BoardContent.h"
#include "support/ShowingRunner.h"

namespace mb {
namespace {

using test::CountLive;

constexpr float kStep = 1.0f / 60.0f;
// As a turn deadline, infinity means that no turn clock is running.
constexpr float kNever = std::numeric_limits<float>::infinity();

// Collects the live particles in world order. The pointers are good only while the particles live,
// so call it again after running frames in which some may have ended.
std::vector<RemoveEffectHandler*> SmokeParticles(Engine& engine) {
  std::vector<RemoveEffectHandler*> particles;
  for (const auto& object : engine.World().Objects()) {
    if (auto* smoke = object->GetComponent<RemoveEffectHandler>(); smoke && !object->IsDestroyed()) {
      particles.push_back(smoke);
    }
  }
  return particles;
}

// What a particle should look like at one age in seconds. Alpha is a range, because the frame in
// which the fade starts or is sampled can shift it.
struct SmokeMoment {
  const char* name;
  float age;
  float travelled;  // share of the way to its target
  float scale;
  float alphaLow;
  float alphaHigh;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const SmokeMoment& c, std::ostream* out) { *out << c.name; }

class SmokeAtAge : public ::testing::TestWithParam<SmokeMoment> {};

// With the spawner's defaults: an ease-out of power 10, full size at 0.2 s, a fade from 0.5 s to
// 0.75 s (to within the frame it is sampled in and the frame the fade starts in), held at
// nothing after.
TEST_P(SmokeAtAge, ShootsOutBrakesHardGrowsAndFades) {
  const SmokeMoment m = GetParam();
  test::ShowingRunner runner(3, kStep);
  Engine& engine = runner.engine();
  GameObject& puff = engine.World().Create("Puff");
  puff.transform.localPosition = {2, 1, 0};
  // The puff has no particles to look at until a frame has run, so the step must come before they
  // are collected.
  AddSmokePuff(puff);
  runner.Step();
  const auto particles = SmokeParticles(engine);
  // Fatal on purpose: front() below needs at least one particle.
  ASSERT_EQ(particles.size(), 15u);
  RemoveEffectHandler& smoke = *particles.front();
  // The small allowance keeps float rounding in the summed frame times from pushing the sample one
  // frame late.
  ASSERT_TRUE(runner.RunUntil([&] { return smoke.EffectTime >= m.age - 1e-4f; }, 200));
  // Particles travel different distances, so progress is measured as a share of this one's own
  // way.
  const float way = Vector3::Distance(smoke.StartPosition, smoke.TargetPosition);
  EXPECT_NEAR(Vector3::Distance(smoke.StartPosition, smoke.transform().Position()) / way, m.travelled, 2e-3f);
  EXPECT_NEAR(smoke.transform().localScale.x, m.scale, 1e-5f);
  const float alpha = smoke.gameObject().GetComponent<SpriteRenderer>()->color.a;
  EXPECT_GE(alpha, m.alphaLow);
  EXPECT_LE(alpha, m.alphaHigh);
}

// The alpha lost in one frame of the 0.25 s fade: (1/60) / 0.25, about 0.067.
constexpr float kFrameOfFade = kStep / 0.25f;

// Travelled is 1 - (1 - age)^10: at 3 frames, 0.05 s, 1 - 0.95^10 = 0.4013. Scale grows evenly to
// 0.5 over 0.2 s, so it is 0.125 there. An age of 0.625 s falls between frames 37 and 38, so the
// sample comes at 0.633 s with alpha near 0.47, inside its range. The last case stays below one
// second, when the particles are gone.
INSTANTIATE_TEST_SUITE_P(
    Timeline, SmokeAtAge,
    ::testing::Values(SmokeMoment{"JustOut", 3 * kStep, 0.4013f, 0.125f, 1.0f, 1.0f},
                      SmokeMoment{"FullSize", 12 * kStep, 0.8926f, 0.5f, 1.0f, 1.0f},
                      SmokeMoment{"FadeBegins", 30 * kStep, 0.9990f, 0.5f, 1.0f - kFrameOfFade, 1.0f},
                      SmokeMoment{"HalfFaded", 0.625f, 1.0f, 0.5f, 0.5f - 2 * kFrameOfFade, 0.5f + kFrameOfFade},
                      SmokeMoment{"Faded", 45 * kStep, 1.0f, 0.5f, 0.0f, kFrameOfFade},
                      SmokeMoment{"HeldAtNothing", 57 * kStep, 1.0f, 0.5f, 0.0f, 0.0f}),
    [](const auto& test) { return test.param.name; });

TEST(SmokePuff, SendsFifteenParticlesWithinItsReachNoneOutlivingOneSecond) {
  test::ShowingRunner runner(5, kStep);
  Engine& engine = runner.engine();
  GameObject& puff = engine.World().Create("Puff");
  AddSmokePuff(puff);
  runner.Step();
  const auto particles = SmokeParticles(engine);
  ASSERT_EQ(particles.size(), 15u);
  for (RemoveEffectHandler* smoke : particles) {
    const Vector3 way = smoke->TargetPosition - smoke->StartPosition;
    EXPECT_EQ(way.z, 0.0f);
    // The limit lets a particle go 5 units on both axes at once, about 7.07 along the diagonal;
    // the factor is a hair above the square root of two to absorb rounding.
    EXPECT_LE(way.Magnitude(), 5.0f * 1.41422f);
    EXPECT_GE(smoke->MoveDistance, 1.0f);
    EXPECT_LE(smoke->MoveDistance, 5.0f);
  }
  // The particles appeared in the step above. After 59 more frames all are still there, and the
  // 60th, one second on, removes them.
  runner.RunFor(59 * kStep);
  EXPECT_EQ(SmokeParticles(engine).size(), 15u);
  runner.Step();
  EXPECT_EQ(CountLive(engine, "Smoke"), 0);
  // Counted without a step in between, so Spawn has to create its particles at once.
  puff.GetComponent<RemoveEffectSpawner>()->Spawn();
  EXPECT_EQ(CountLive(engine, "Smoke"), 15) << "one more puff on request";
}

TEST(RemovalFlash, LeavesAPuffAndStillEndsItselfAfterItsLifetime) {
  test::ShowingRunner runner(1, kStep);
  Engine& engine = runner.engine();
  GameObject& flash = engine.World().Instantiate(RemoveEffectPrefab(), {1, 2, 0});
  std::weak_ptr<GameObject> alive = flash.WeakRef();
  runner.Step();
  EXPECT_EQ(CountLive(engine, "Smoke"), 15);
  // Stops just short of the flash's end. By then its smoke has already gone, so the particles
  // ending must not take the flash with them; the next run carries it past its lifetime.
  runner.RunFor(kRemoveEffectLifetime - 0.05f);
  EXPECT_FALSE(alive.expired());
  EXPECT_EQ(CountLive(engine, "Smoke"), 0);
  runner.RunFor(0.1f);
  EXPECT_TRUE(alive.expired() || alive.lock()->IsDestroyed());
}

// The marker over a bare match controller whose turn flags the test sets.
class SelectionMarker : public ::testing::Test {
 protected:
  // The scale is set before the pulse is added, and BaseScale is read from the pulse itself, so
  // the tests compare against its own figure. The controller is in place before the first step,
  // tagged so that the marker can find it.
  SelectionMarker() {
    GameObject& handler = runner.engine().World().Create("GameHandler");
    handler.tag = "GameHandler";
    match = &handler.AddComponent<MatchController>();
    marker = &runner.engine().World().Create("Marker");
    marker->transform.localScale = {1.25f, 1.25f, 1.0f};
    pulse = &marker->AddComponent<SelectionSlotEffectHandler>();
    base = pulse->BaseScale;
    runner.Step();
  }
  Vector3 Scale() const { return marker->transform.localScale; }
  test::ShowingRunner runner{1, kStep};
  MatchController* match = nullptr;
  GameObject* marker = nullptr;
  SelectionSlotEffectHandler* pulse = nullptr;
  Vector3 base;
};

struct HiddenCase {
  const char* name;
  bool ready;
  bool myTurn;
  bool clockRuns;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const HiddenCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MarkerStaysHidden : public SelectionMarker, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(MarkerStaysHidden, WithoutARunningLocalTurnClock) {
  const HiddenCase c = GetParam();
  match->GameReady = c.ready;
  match->MyTurn = c.myTurn;
  // Ten seconds outlast the three that are run, so a running clock cannot expire during the test.
  match->TurnOverTime = c.clockRuns ? runner.engine().Time().time + 10.0f : kNever;
  runner.RunFor(3.0f);
  EXPECT_EQ(Scale(), (Vector3{0, 0, 1}));
}

// Each case breaks exactly one of the three conditions, so each is shown to hide the marker by
// itself.
INSTANTIATE_TEST_SUITE_P(Turns, MarkerStaysHidden,
                         ::testing::Values(HiddenCase{"MatchNotReady", false, true, true},
                                           HiddenCase{"NoTurnClock", true, true, false},
                                           HiddenCase{"OpponentsTurn", true, false, true}),
                         [](const auto& test) { return test.param.name; });

TEST_F(SelectionMarker, GrowsForOneSecondPulsesInsideItsSizeAndShrinksAwayInOne) {
  EXPECT_EQ(Scale(), (Vector3{0, 0, 1})) << "hidden from the start";
  EXPECT_EQ(pulse->multiplayerHandler, match) << "found on the board driver's object";
  match->GameReady = true;
  match->MyTurn = true;
  match->TurnOverTime = runner.engine().Time().time + 10.0f;
  runner.RunFor(0.5f);
  // Growth is even over one second, so half a second gives half size; the tolerance is one and a
  // half frames of growth.
  EXPECT_NEAR(Scale().x, base.x * 0.5f, base.x * kStep * 1.5f);
  // 1.1 s in total, so growth is over before the smallest size is tracked. The 120 frames that
  // follow last 2 s and cover two full pulses of 0.8 s.
  runner.RunFor(0.6f);
  float smallest = base.x;
  for (int i = 0; i < 120; ++i) {
    runner.Step();
    EXPECT_LE(Scale().x, base.x);
    EXPECT_EQ(Scale().x, Scale().y);
    EXPECT_EQ(Scale().z, base.z) << "the pulse never touches z";
    smallest = std::min(smallest, Scale().x);
  }
  EXPECT_NEAR(smallest, base.x - 0.05f, 0.01f) << "a 0.05 pulse every 0.8 s";
  match->TurnOverTime = kNever;
  // One second to shrink, plus two frames of slack for noticing that the clock has stopped.
  runner.RunFor(1.0f + 2 * kStep);
  EXPECT_EQ(Scale(), (Vector3{0, 0, 1}));
  EXPECT_FALSE(pulse->IsActive);
}

// The halo the board look hides between turns: it grows in afresh on each local turn and shows
// steady at full size on the opponent's.
TEST_F(SelectionMarker, AHaloHiddenBetweenTurnsGrowsInAgainOnTheNextLocalTurn) {
  pulse->RestsWhenShown = true;
  match->GameReady = true;
  // The second round matters most: it must start from nothing again although the marker was last
  // shown at full size.
  for (int turn = 0; turn < 2; ++turn) {
    match->MyTurn = true;
    match->TurnOverTime = runner.engine().Time().time + 10.0f;
    runner.RunFor(0.5f);
    EXPECT_NEAR(Scale().x, base.x * 0.5f, base.x * kStep * 1.5f) << "turn " << turn;
    runner.RunFor(1.0f);
    marker->SetActive(false);  // pushed: the board look hides its halo
    match->TurnOverTime = kNever;
    runner.RunFor(1.0f);
    match->MyTurn = false;
    match->TurnOverTime = runner.engine().Time().time + 10.0f;
    marker->SetActive(true);
    runner.RunFor(1.0f);
    EXPECT_EQ(Scale(), base) << "the opponent's aim, steady";
    // A hidden frame between the opponent's aim and the next local turn, so that the turn starts
    // with a fresh showing.
    marker->SetActive(false);
    runner.Step();
    marker->SetActive(true);
  }
}

TEST(PingPong, RisesFromNothingToItsLengthAndBack) {
  EXPECT_FLOAT_EQ(PingPong(0.0f, 0.05f), 0.0f);
  EXPECT_FLOAT_EQ(PingPong(0.05f, 0.05f), 0.05f);
  // Halfway back down: 0.05 - (0.075 - 0.05) = 0.025. A full rise and fall takes twice the length,
  // 0.1.
  EXPECT_FLOAT_EQ(PingPong(0.075f, 0.05f), 0.025f);
  // A relative comparison is too strict around zero, so this one uses an absolute tolerance.
  EXPECT_NEAR(PingPong(0.1f, 0.05f), 0.0f, 1e-6f);
}

TEST(PanelShake, PastItsDeadlineTheDeadlineStepPutsThePanelBackAndStops) {
  test::ShowingRunner runner(1, kStep);
  GameObject& panel = runner.engine().World().Create("Panel");
  panel.transform.localPosition = {10, 20, 5};
  auto& shake = panel.AddComponent<UIElementShake>();
  runner.Step();
  shake.ShakeDuration = 0.5f;
  shake.Activate();
  // Called by hand before the 0.5 s deadline, the step only moves the panel and leaves the shake
  // on. The same call after 0.6 s must find it ended and at rest, its depth of 5 included.
  shake.ShakeOverTime();
  EXPECT_TRUE(shake.Shake);
  EXPECT_EQ(panel.transform.localPosition.z, 0.0f);
  runner.RunFor(0.6f);
  shake.ShakeOverTime();
  EXPECT_FALSE(shake.Shake);
  EXPECT_FALSE(shake.IsActive);
  EXPECT_EQ(panel.transform.localPosition, (Vector3{10, 20, 5}));
}

}  // namespace
}  // namespace mb
