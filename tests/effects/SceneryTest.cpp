// Scenery: which cloud template the sky picks, the full sky at the start, clouds leaving and
// coming, the sway, the bob and the waterfall's scroll; and what the game scene places.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "EffectTestSupport.h"
#include "effects/EnviromentHandler.h"
#include "effects/SceneryMotion.h"
#include "effects/SelectionSlotEffectHandler.h"
#include "engine/UI.h"
#include "engine/Sprite.h"
#include "scenes/SinglePlayerScene.h"
#include "support/ShowingRunner.h"

namespace mb {
namespace {

using test::CountLive;

// One frame at 60 per second. The sky tests also use it as the distance factor: in one step a
// cloud moves Speed * kStep.
constexpr float kStep = 1.0f / 60.0f;

// The templates build nothing, as their functions add no components. Their names carry the index,
// so a test can tell from a spawned object which template it came from.
std::vector<Prefab> NamedTemplates(int count) {
  std::vector<Prefab> templates;
  for (int i = 0; i < count; ++i) {
    templates.push_back(Prefab{"Cloud" + std::to_string(i), [](GameObject&) {}});
  }
  return templates;
}

struct ChoiceCase {
  const char* name;
  int templates;
  // One less than the number of templates, except that a lone template is used: 5 gives 4, 2 gives
  // 1, 1 gives 1.
  int used;  // templates 0 .. used - 1 come up, the others never
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class CloudTemplateChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Uniform over all templates but the last; a lone template is always the one.
TEST_P(CloudTemplateChoice, NeverPicksTheLastOfSeveralAndSpreadsEvenlyOverTheRest) {
  // The runner never steps here. PickTemplate is called directly, so the counts hold the loop's
  // draws and none from spawning.
  const ChoiceCase c = GetParam();
  test::ShowingRunner runner(9, kStep);
  auto& sky = runner.engine().World().Create("Sky").AddComponent<EnviromentHandler>();
  sky.CloudTemplates = NamedTemplates(c.templates);
  // Divides by 1, 2 and 4 without a remainder, so the expected share of each template is a whole
  // number.
  constexpr int kDraws = 6000;
  std::map<int, int> picked;
  for (int i = 0; i < kDraws; ++i) {
    ++picked[sky.PickTemplate()];
  }
  // With the index check below, this proves that every template from 0 to used - 1 came up: the
  // right number of different indices, none of them too high.
  ASSERT_EQ(static_cast<int>(picked.size()), c.used);
  for (const auto& [index, count] : picked) {
    EXPECT_LT(index, c.used);
    // The tolerance is a tenth of the even share. With five templates four are used, so each
    // should come up 1500 times, give or take 150.
    EXPECT_NEAR(count, kDraws / c.used, kDraws / c.used / 10) << "template " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, CloudTemplateChoice,
                         ::testing::Values(ChoiceCase{"One", 1, 1}, ChoiceCase{"TwoUseOnlyTheFirst", 2, 1},
                                           ChoiceCase{"Three", 3, 2}, ChoiceCase{"Five", 5, 4}),
                         [](const auto& test) { return test.param.name; });

// The sky fills itself on its first step, so a single step is enough to look at a whole set of
// clouds before any of them has gone far.
TEST(Sky, StartsFullWithCloudsSizedAndPacedByTheirBounds) {
  test::ShowingRunner runner(4, kStep);
  GameObject& object = runner.engine().World().Create("Sky");
  auto& sky = object.AddComponent<EnviromentHandler>();
  sky.CloudTemplates = NamedTemplates(4);
  sky.CloudScaleBounds = {2.0f, 3.0f};
  sky.CloudSpeedBounds = {0.5f, 1.0f};
  // Puts the next regular spawn far beyond the test, so that the 15 clouds counted below are the
  // opening ones only.
  sky.NextSpawnTime = 1000.0f;
  runner.Step();
  ASSERT_EQ(sky.Clouds.size(), 15u);
  for (const Cloud& cloud : sky.Clouds) {
    const GameObject* cloudObject = cloud.CloudObject;
    // CloudObject is a raw pointer, so the weak pointer beside it must show that the object still
    // exists before anything is read through it.
    ASSERT_FALSE(cloud.Alive.expired());
    const Vector3 at = cloudObject->transform.localPosition;
    // The first two templates keep to a band half a unit lower, or more exactly 1.5 to 6, while
    // the third uses 2 to 7. The fourth is the last one and is never picked.
    const bool low = cloudObject->name == "Cloud0" || cloudObject->name == "Cloud1";
    EXPECT_NE(cloudObject->name, "Cloud3");
    EXPECT_GE(at.x, -12.5f);
    // Clouds start between -12.5 and 12.5, but they have already moved for one frame when they are
    // looked at. The fastest here, at scale 3 and speed 3, may be 0.05 further right.
    EXPECT_LE(at.x, 12.5f + cloud.Speed * kStep);
    EXPECT_GE(at.y, low ? 1.5f : 2.0f);
    EXPECT_LE(at.y, low ? 6.0f : 7.0f);
    const float s = cloudObject->transform.localScale.x;
    EXPECT_EQ(cloudObject->transform.localScale, (Vector3{s, s, 1}));
    EXPECT_GE(s, 2.0f);
    EXPECT_LE(s, 3.0f);
    // The pace is the scale times a draw from the speed bounds, so larger clouds tend to go
    // faster: scale 2 allows speeds from 1 to 2, scale 3 from 1.5 to 3.
    EXPECT_GE(cloud.Speed, s * 0.5f);
    EXPECT_LE(cloud.Speed, s * 1.0f);
  }
}

TEST(Sky, ACloudPastTheRightEdgeGoesThatFrameAndANewOneComesInFromTheLeft) {
  test::ShowingRunner runner(4, kStep);
  GameObject& object = runner.engine().World().Create("Sky");
  auto& sky = object.AddComponent<EnviromentHandler>();
  sky.CloudTemplates = NamedTemplates(1);
  // With room for one cloud, the list is either empty or holds the very cloud under test.
  sky.MaxClouds = 1;
  sky.NextSpawnTime = 1000.0f;
  runner.Step();
  ASSERT_EQ(sky.Clouds.size(), 1u);
  std::weak_ptr<GameObject> first = sky.Clouds.front().Alive;
  // Half a frame's travel short of the edge at 15. The next step moves it a whole frame's travel,
  // so it ends half a frame's travel beyond.
  first.lock()->transform.localPosition.x = 15.0f - 0.5f * sky.Clouds.front().Speed * kStep;
  // The replacement must not be due in the same frame, or the list would not be seen empty after
  // the step.
  sky.NextSpawnTime = runner.engine().Time().time + 0.5f;
  runner.Step();
  EXPECT_TRUE(sky.Clouds.empty());
  // Either outcome counts as gone: the object has been freed, or it is marked destroyed and still
  // held by someone.
  EXPECT_TRUE(first.expired() || first.lock()->IsDestroyed());
  runner.RunFor(0.5f);
  ASSERT_EQ(sky.Clouds.size(), 1u);
  const Vector3 at = sky.Clouds.front().CloudObject->transform.localPosition;
  // A newcomer enters beyond the left edge and has moved for a few frames at most. A cloud placed
  // as in the opening fill, at -12.5 or further right, would fail here.
  EXPECT_LT(at.x, -14.9f);
  // The same first template reaches lower here than in the opening fill, where its band starts at
  // 1.5.
  EXPECT_GE(at.y, 0.5f);
  EXPECT_LE(at.y, 6.0f);
}

struct SwayCase {
  const char* name;
  float speed;
  float offset;
  float seconds;
  float expectedDegrees;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const SwayCase& c, std::ostream* out) { *out << c.name; }

class Sway : public ::testing::TestWithParam<SwayCase> {};

TEST_P(Sway, TurnsByMinusStrengthTimesTheCosineOfItsPhase) {
  const SwayCase c = GetParam();
  // A quarter of a second is exact in binary, so four steps add up to one second without rounding
  // and the phase is not blurred by the clock.
  test::ShowingRunner runner(1, 0.25f);
  auto& sway = runner.engine().World().Create("Palm").AddComponent<EnviromentRotator>();
  sway.Strengh = 4.0f;
  sway.Speed = c.speed;
  sway.Offset = c.offset;
  runner.RunFor(c.seconds);
  const Quaternion expected = Quaternion::AngleAxis(c.expectedDegrees, Vector3::Forward());
  const Quaternion turn = sway.transform().localRotation;
  // A turn about the forward axis has only w and z parts. Those get a tolerance because pi and the
  // cosine are rounded, while x and y must be exactly zero.
  EXPECT_NEAR(turn.w, expected.w, 1e-5f);
  EXPECT_NEAR(turn.z, expected.z, 1e-5f);
  EXPECT_EQ(turn.x, 0.0f);
  EXPECT_EQ(turn.y, 0.0f);
}

constexpr float kPi = std::numbers::pi_v<float>;

// The angle is -4 * cos(phase), and the offset is scaled by the speed just as the time is. At
// speed 0 the phase is 0 whatever the offset, giving -4. At speed pi one second gives cos(pi) = -1
// and so +4, and an offset of 0.5 shifts that by a quarter turn to a cosine of 0.
INSTANTIATE_TEST_SUITE_P(Phases, Sway,
                         ::testing::Values(SwayCase{"StillHoldsMinusStrength", 0.0f, 0.0f, 1.0f, -4.0f},
                                           SwayCase{"StillIgnoresItsOffset", 0.0f, 3.0f, 1.0f, -4.0f},
                                           SwayCase{"HalfASwingLater", kPi, 0.0f, 1.0f, 4.0f},
                                           SwayCase{"OffsetByAQuarter", kPi, 0.5f, 1.0f, 0.0f}),
                         [](const auto& test) { return test.param.name; });

struct BobCase {
  const char* name;
  bool x;
  bool y;
  Vector3 expectedOffset;  // from the rest place, after half a swing
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const BobCase& c, std::ostream* out) { *out << c.name; }

class WaterBob : public ::testing::TestWithParam<BobCase> {};

TEST_P(WaterBob, MovesFromItsRestPlaceAndTheHorizontalBobWinsWhenBothAreSet) {
  const BobCase c = GetParam();
  test::ShowingRunner runner(1, 0.5f);
  GameObject& water = runner.engine().World().Create("Water");
  // A rest place away from the origin, set before the first frame, shows that the bob is added to
  // it and does not replace it.
  water.transform.localPosition = {1, 2, 3};
  auto& bob = water.AddComponent<WaterHandler>();
  bob.XAxis = c.x;
  bob.YAxis = c.y;
  bob.Strengh = 0.5f;
  bob.Speed = kPi;
  runner.RunFor(1.0f);  // cos(pi) = -1: pushed out by the full strength
  const Vector3 moved = water.transform.localPosition - Vector3{1, 2, 3};
  EXPECT_NEAR(moved.x, c.expectedOffset.x, 1e-5f);
  EXPECT_NEAR(moved.y, c.expectedOffset.y, 1e-5f);
  EXPECT_EQ(moved.z, 0.0f);
}

// The displacement is -0.5 * cos(pi) = 0.5 along the chosen axis. With both flags set the vertical
// part must stay 0, so the two are not added together.
INSTANTIATE_TEST_SUITE_P(Axes, WaterBob,
                         ::testing::Values(BobCase{"Vertical", false, true, {0, 0.5f, 0}},
                                           BobCase{"Horizontal", true, false, {0.5f, 0, 0}},
                                           BobCase{"BothShowOnlyHorizontal", true, true, {0.5f, 0, 0}},
                                           BobCase{"Neither", false, false, {0, 0, 0}}),
                         [](const auto& test) { return test.param.name; });

TEST(WaterfallScroll, OffsetsItsPictureVerticallyWithTheClock) {
  test::ShowingRunner runner(1, 0.25f);
  auto& fall = runner.engine().World().Create("Waterfall").AddComponent<Waterfall>();
  fall.speed = 0.4f;
  runner.RunFor(2.0f);
  EXPECT_EQ(fall.TextureOffset.x, 0.0f);
  // The offset follows the running clock and is not restarted: about 2 s * 0.4 = 0.8. It is worked
  // out from the runner's own time, so it holds for whatever time RunFor ends on.
  EXPECT_FLOAT_EQ(fall.TextureOffset.y, runner.engine().Time().time * 0.4f);
}

// Clouds and smoke draw from a stream of their own: the game's draws come out the same with
// them as without, so recorded matches replay exactly.
TEST(VisualDraws, LeaveTheGamesRandomSourceWhereItWas) {
  // Both runners get the same seed, so their random sources agree unless something in the busy one
  // draws from the shared source.
  test::ShowingRunner plain(77, kStep);
  test::ShowingRunner busy(77, kStep);
  auto& sky = busy.engine().World().Create("Sky").AddComponent<EnviromentHandler>();
  sky.CloudTemplates = NamedTemplates(4);
  GameObject& puff = busy.engine().World().Create("Puff");
  AddSmokePuff(puff);
  plain.RunFor(3.0f);
  busy.RunFor(3.0f);
  // Makes sure that the busy side really spawned its clouds. Without them the comparison below
  // would pass while proving nothing.
  ASSERT_EQ(sky.Clouds.size(), 15u);
  for (int i = 0; i < 10; ++i) {
    // Compared exactly: a single extra draw on either side would shift the sequence.
    EXPECT_EQ(plain.engine().Random().Range(0.0f, 1.0f), busy.engine().Random().Range(0.0f, 1.0f));
  }
}

TEST(GameSceneBackdrop, HoldsFullSkiesAScrollingFallAndMovingWaterBehindTheBoardAndAPulsingHalo) {
  test::ShowingRunner runner(2, kStep);
  BuildSinglePlayerScene(runner.engine());
  runner.Step();
  Engine& engine = runner.engine();
  // The screen's sky and the two beside it that a letterboxed window shows in its margins.
  EXPECT_EQ(CountLive(engine, "Cloud"), 3 * 15);
  GameObject* sky = engine.World().Find("Sky");
  ASSERT_NE(sky, nullptr);
  ASSERT_NE(sky->GetComponent<EnviromentHandler>(), nullptr);
  EXPECT_EQ(sky->GetComponent<EnviromentHandler>()->Clouds.size(), 15u);
  EXPECT_GT(CountLive(engine, "LagoonGlint"), 0);
  EXPECT_GT(CountLive(engine, "FallSpray"), 0);
  GameObject* fall = engine.World().Find("Waterfall");
  ASSERT_NE(fall, nullptr);
  ASSERT_NE(fall->GetComponent<Waterfall>(), nullptr);
  // The first step built the clouds and started the clock. Another one gives the scroll time to
  // move the offset above zero.
  runner.Step();
  // Read from the image and not from the Waterfall component, so it also shows that the component
  // hands its offset on to what is drawn.
  EXPECT_GT(fall->GetComponent<UIImage>()->textureOffset.y, 0.0f) << "the waterfall's picture scrolls";
  const std::set<std::string> scenery{"Cloud", "LagoonGlint", "FallSpray", "Waterfall"};
  for (const auto& object : engine.World().Objects()) {
    if (scenery.count(object->name) == 0) {
      continue;
    }
    auto* image = object->GetComponent<UIImage>();
    auto* rect = object->GetComponent<UIRect>();
    // These stop the test at once, since the checks below read through both pointers.
    ASSERT_NE(image, nullptr) << object->name;
    ASSERT_NE(rect, nullptr) << object->name;
    EXPECT_FALSE(image->sprite.name.empty());
    EXPECT_LT(rect->layer, 0) << object->name << " is drawn behind the board";
  }
  // The characters stand in front of the sky: no cloud drifts over their feet.
  for (const char* ape : {"localape", "remoteape"}) {
    GameObject* character = engine.World().Find(ape);
    ASSERT_NE(character, nullptr) << ape;
    ASSERT_NE(character->GetComponent<UIRect>(), nullptr) << ape;
    EXPECT_GE(character->GetComponent<UIRect>()->layer, 0) << ape << " is drawn after the sky's layer";
  }
  GameObject* halo = engine.World().Find("SelectionRing");
  ASSERT_NE(halo, nullptr);
  EXPECT_NE(halo->GetComponent<SP_SelectionSlotEffectHandler>(), nullptr);
}

}  // namespace
}  // namespace mb
