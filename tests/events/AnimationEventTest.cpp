// The banner hook component: text fades through real frames and the sound hooks it passes on.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/UI.h"
#include "events/AnimationEvent.h"
#include "events/SoundHandler.h"
#include "platform/headless/Headless.h"

namespace mb {
namespace {

// A banner with a text line below it, as the event queue builds one; 0.1 s frames.
class Banner : public ::testing::Test {
 protected:
  Banner() : runner(1, 0.1f) {
    GameObject& banner = runner.engine().World().Create("Banner");
    GameObject& line = runner.engine().World().Create("Text", &banner);
    text = &line.AddComponent<UIText>();
    text->color = Color{0.2f, 0.4f, 0.6f, 0.5f};
    hooks = &banner.AddComponent<SP_AnimationEvent>();
    runner.Step();
  }
  HeadlessRunner runner;
  UIText* text = nullptr;
  AnimationEvent* hooks = nullptr;
};

TEST_F(Banner, RemembersTheTextColourAtStart) {
  EXPECT_EQ(hooks->Text, text);
  EXPECT_EQ(hooks->TextColor, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
  runner.Step(3);
  EXPECT_EQ(text->color.a, 0.5f) << "no fade, no change";
}

struct FadeCase {
  const char* name;
  float fadeIn;   // seconds, < 0 for none
  float fadeOut;  // seconds, < 0 for none
  int frames;
  float alpha;  // after those frames
  bool fadeInRunning;
  bool fadeOutRunning;
};

void PrintTo(const FadeCase& c, std::ostream* out) { *out << c.name; }

class Fades : public Banner, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fades, ColourTheTextFrameByFrame) {
  const FadeCase& c = GetParam();
  if (c.fadeIn >= 0.0f) {
    hooks->FadeTextIn(c.fadeIn);
  }
  if (c.fadeOut >= 0.0f) {
    hooks->FadeTextOut(c.fadeOut);
  }
  runner.Step(c.frames);
  EXPECT_NEAR(text->color.a, c.alpha, 1e-4f);
  EXPECT_EQ(hooks->FadeIn, c.fadeInRunning);
  EXPECT_EQ(hooks->FadeOut, c.fadeOutRunning);
  EXPECT_EQ(text->color.r, 0.2f) << "only the alpha changes";
  EXPECT_EQ(text->color.b, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fades,
    ::testing::Values(FadeCase{"InQuarterWay", 1.0f, -1.0f, 3, 0.3f, true, false},
                      FadeCase{"InDoneIsOpaque", 1.0f, -1.0f, 12, 1.0f, false, false},
                      FadeCase{"OutHalfWay", -1.0f, 1.0f, 5, 0.5f, false, true},
                      FadeCase{"OutDoneIsClear", -1.0f, 0.5f, 8, 0.0f, false, false},
                      // Both in one frame: the fade-out is applied second, so it decides.
                      FadeCase{"BothOutWins", 1.0f, 1.0f, 2, 0.8f, true, true},
                      // A zero-length fade changes nothing and ends at once.
                      FadeCase{"ZeroLength", 0.0f, -1.0f, 1, 0.5f, false, false}),
    [](const ::testing::TestParamInfo<FadeCase>& c) { return std::string(c.param.name); });

TEST_F(Banner, SoundHooksReachTheScenesSoundComponent) {
  hooks->PlaySoundHighVolume(27);  // no sound component yet: nothing happens
  EXPECT_TRUE(runner.audio.Plays().empty());

  auto& sound = runner.engine().World().Create("Sound").AddComponent<SP_SoundHandler>();
  hooks->soundHandler = &sound;
  runner.Step();
  hooks->PlaySoundLowVolume(14);
  hooks->PlaySoundWithRandomPitchHighVolume(27);
  const auto& plays = runner.audio.Plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].path, "SFX/Chime");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.075f);
  EXPECT_EQ(plays[1].path, "SFX/click");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
  EXPECT_GE(plays[1].pitch, 0.8f);
  EXPECT_LE(plays[1].pitch, 1.2f);
}

}  // namespace
}  // namespace mb
