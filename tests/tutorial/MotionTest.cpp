// The staged objects' motion (keyed tweens started by animation triggers) and the dialog box's
// line layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Sprite.h"
#include "platform/headless/Headless.h"
#include "tutorial/DialogBoxLines.h"
#include "tutorial/StagedMotion.h"

namespace mb::test {
namespace {

// Linear easing keeps the expected values below simple proportions: halfway in time is halfway in
// value.
MotionKey Key(float time, Vector3 offset, float alpha = 1.0f, Vector3 scale = Vector3::One()) {
  return KeyAt(time, offset, Ease::Linear, alpha, scale);
}

// Offsets are measured from the pose at the trigger, not from the previous key: both keys have x
// offset 2, so x ends at 1 + 2 = 3, not 5. Scales multiply the starting scale. At 1.5 s, halfway
// between the keys, y is 1 - 2 = -1, the scale factor 0.5 turns 2 into 1, and alpha is 0.5.
TEST(StagedMotionSample, RunsThroughItsKeysFromThePoseAtTheTrigger) {
  const MotionClip clip{Key(1.0f, {2.0f, 0.0f, 0.0f}), Key(2.0f, {2.0f, -4.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 1.0f})};
  const MotionPose from{{1.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 1.0f}, 1.0f};
  const MotionPose half = StagedMotion::Sample(clip, from, 0.5f);
  EXPECT_FLOAT_EQ(half.position.x, 2.0f);
  EXPECT_FLOAT_EQ(half.scale.x, 2.0f);
  const MotionPose later = StagedMotion::Sample(clip, from, 1.5f);
  EXPECT_FLOAT_EQ(later.position.y, -1.0f);
  EXPECT_FLOAT_EQ(later.scale.x, 1.0f);
  EXPECT_FLOAT_EQ(later.alpha, 0.5f);
  // A time far past the last key holds that key's pose instead of extrapolating.
  const MotionPose end = StagedMotion::Sample(clip, from, 9.0f);
  EXPECT_FLOAT_EQ(end.position.x, 3.0f);
  EXPECT_FLOAT_EQ(end.position.y, -3.0f);
  EXPECT_FLOAT_EQ(end.alpha, 0.0f);
}

// Each curve must meet 0 and 1 exactly, or an object would jump where one key's segment hands over
// to the next.
TEST(StagedMotionSample, EasesStartAndEndInPlace) {
  for (Ease ease : {Ease::Linear, Ease::In, Ease::Out, Ease::InOut}) {
    EXPECT_FLOAT_EQ(StagedMotion::Eased(ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(StagedMotion::Eased(ease, 1.0f), 1.0f);
  }
  EXPECT_GT(StagedMotion::Eased(Ease::Out, 0.3f), 0.3f) << "arrivals slow down at the end";
  EXPECT_LT(StagedMotion::Eased(Ease::In, 0.3f), 0.3f) << "departures start slowly";
}

TEST(StagedMotionOnObject, ATriggerMovesTheObjectOverFramesAndFadesItsPictures) {
  HeadlessRunner runner;
  GameObject& object = runner.engine().World().Create("block");
  object.transform.localPosition = {4.0f, 0.0f, 0.0f};
  auto& picture = object.AddComponent<SpriteRenderer>();
  Animator& animator = object.AddComponent<Animator>();
  StagedMotion& motion = object.AddComponent<StagedMotion>();
  // The clip lasts 0.5 s, so 15 frames after its trigger the motion is still under way and 30
  // frames later it is over. The pose then stays at the key's: x is 4 - 1 = 3 and alpha is 0.
  motion.Clips["push1"] = {Key(0.5f, {-1.0f, 0.0f, 0.0f}, 0.0f)};
  runner.Step(10);
  EXPECT_FLOAT_EQ(object.transform.localPosition.x, 4.0f) << "nothing moves before its trigger";

  animator.SetTrigger("other");
  runner.Step(3);
  EXPECT_FALSE(motion.Playing()) << "a trigger without a clip is ignored";
  animator.SetTrigger("push1");
  runner.Step(15);
  EXPECT_TRUE(motion.Playing());
  EXPECT_GT(object.transform.localPosition.x, 3.0f);
  EXPECT_LT(object.transform.localPosition.x, 4.0f);
  EXPECT_GT(picture.color.a, 0.0f);
  EXPECT_LT(picture.color.a, 1.0f);
  runner.Step(30);
  EXPECT_FALSE(motion.Playing());
  EXPECT_FLOAT_EQ(object.transform.localPosition.x, 3.0f);
  EXPECT_FLOAT_EQ(picture.color.a, 0.0f);
}

// One text with the lines expected at a given width, which counts characters, not bytes.
struct WrapCase {
  const char* name;
  const char* text;
  std::size_t width;
  std::vector<std::string> lines;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class DialogWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(DialogWrap, BreaksAtLineBreaksThenBetweenWords) {
  EXPECT_EQ(DialogBoxLines::Wrap(GetParam().text, GetParam().width), GetParam().lines);
}

// The width is inclusive: "aaa bbb" has exactly 7 characters and stays on one line at width 7. A
// word longer than the width is not split but gets its own line, as the 12 letters of
// "verylongword" do at width 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogWrap,
    testing::Values(
        WrapCase{"Short", "Now we created a row.", 36, {"Now we created a row."}},
        WrapCase{"OwnBreakFirst", "One.\nTwo words", 36, {"One.", "Two words"}},
        WrapCase{"Words", "aaa bbb ccc ddd", 7, {"aaa bbb", "ccc ddd"}},
        WrapCase{"DoubleSpaceKept", "Should  you run", 12, {"Should  you", "run"}},
        WrapCase{"LongWordAlone", "a verylongword b", 5, {"a", "verylongword", "b"}},
        // Three bytes, one character: the line still fits.
        WrapCase{"ApostropheCountsOnce", "Let\xE2\x80\x99s go", 8, {"Let\xE2\x80\x99s go"}}),
    [](const testing::TestParamInfo<WrapCase>& c) { return c.param.name; });

}  // namespace
}  // namespace mb::test
