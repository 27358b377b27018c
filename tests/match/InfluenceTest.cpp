// The active block's wobble and the wavy labels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "match/InfluenceHandler.h"
#include "support/BoardFixture.h"
#include "ui/UI_TextInfluence.h"
#include "ui/UI_TextInfluenceHandler.h"

namespace mb {
namespace {

using test::BoardFixture;

// Checks two animations frame by frame in a headless run, with no real window. The first part sets
// up a block with a child picture, lets the influence handler sway the picture, and records how
// far it strays from its rest at local zero. The second part builds a label of five letters, lets
// a handler hand each its time offset on the first step, then compares one letter with the cosine
// it should follow. Both parts end by checking that a reset puts things back exactly.
class Wobble : public ::testing::Test {
 protected:
  Wobble() {
    f.runner.platform.showsScene = true;  // the sway only shows
    block = &f.engine().World().Create("ActiveBlock");
    // Off the origin, so a picture placed at the world's zero instead of the block's would show.
    block->transform.localPosition = {2, 5, 0};
    picture = &f.engine().World().Create("Picture", block);
    wobble = &block->AddComponent<SP_InfluenceHandler>();
    wobble->TargetObject = picture;
    // One frame runs before the wobble is switched on, so each test starts with the picture still
    // at rest.
    f.runner.Step();
    wobble->IsActive = true;
  }

  // The largest sway along each axis over the next seconds.
  Vector3 SwayFor(float seconds) {
    // Starts at zero and keeps absolute values, so a sway of -0.025 counts the same as +0.025; 1
    // second is 60 frames.
    Vector3 most;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      f.runner.Step();
      const Vector3 p = picture->transform.localPosition;
      most = {std::max(most.x, std::fabs(p.x)), std::max(most.y, std::fabs(p.y)), std::max(most.z, std::fabs(p.z))};
    }
    return most;
  }

  BoardFixture f;
  GameObject* block = nullptr;
  GameObject* picture = nullptr;
  InfluenceHandler* wobble = nullptr;
};

TEST_F(Wobble, FindsTheBoardAndSwaysAlongThePushAxisOfTheSlot) {
  EXPECT_EQ(wobble->multiplayerHandler, f.match);
  EXPECT_EQ(wobble->gameHandler, f.board);
  wobble->ActiveSlot = 2;  // left side: pushes sideways
  const Vector3 side = SwayFor(1.0f);
  EXPECT_NEAR(side.x, 0.025f, 0.004f) << "0.025 either way of its rest";
  EXPECT_EQ(side.y, 0.0f);

  wobble->ActiveSlot = 7;  // top: pushes down
  // This frame lets the handler notice the new slot and re-centre the picture; without it the
  // leftover x sway could be counted in the next measurement.
  f.runner.Step();
  EXPECT_TRUE(wobble->PosY);
  EXPECT_FALSE(wobble->PosX);
  const Vector3 top = SwayFor(1.0f);
  EXPECT_EQ(top.x, 0.0f) << "the restart put the picture back on its rest";
  EXPECT_NEAR(top.y, 0.025f, 0.004f);
}

TEST_F(Wobble, APushedBlockKeepsItsPictureWhereResetPutIt) {
  SwayFor(0.3f);
  wobble->Reset();
  wobble->IsActive = false;
  EXPECT_EQ(picture->transform.localPosition, Vector3::Zero());
  // Only runs 30 more frames; the peak is ignored because the final position is what matters.
  SwayFor(0.5f);
  EXPECT_EQ(picture->transform.localPosition, Vector3::Zero());
}

TEST_F(Wobble, StandsStillWhileTheMatchIsNotReady) {
  f.match->GameReady = false;
  EXPECT_EQ(SwayFor(0.5f), Vector3::Zero());
}

TEST_F(Wobble, ResetInTheSceneMovesThePictureOntoTheBlock) {
  wobble->LocalTransform = false;
  SwayFor(0.3f);
  wobble->Reset();
  EXPECT_EQ(picture->transform.Position(), block->transform.Position());
  EXPECT_EQ(wobble->Timer, 0.0f);
  EXPECT_FALSE(wobble->PosX || wobble->PosY || wobble->PosZ);
}

// Wavy labels: the offsets a handler hands its letters.
struct WaveCase {
  const char* name;
  bool labelHandler;            // UI_LabelInfluenceHandler: no start offset
  int alreadyActive;            // index of a letter already running, -1 for none
  // An already running letter uses up no step: with letter 1 at 9.0, letter 2 gets 1.5, not 2.0.
  std::vector<float> offsets;   // expected TimeOffset of the five letters
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const WaveCase& c, std::ostream* out) { *out << c.name; }

class WavyLabel : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WavyLabel, StaggersItsLettersAndSkipsRunningOnes) {
  const WaveCase& c = GetParam();
  HeadlessRunner runner(1);
  SceneWorld& world = runner.engine().World();
  GameObject& label = world.Create("Label");
  TextInfluenceGroup* handler = nullptr;
  if (c.labelHandler) {
    handler = &label.AddComponent<UI_LabelInfluenceHandler>();
  } else {
    auto& text = label.AddComponent<UI_TextInfluenceHandler>();
    text.StartTimeOffset = 1.0f;
    handler = &text;
  }
  handler->IsActive = true;
  handler->Speed = 4.0f;
  handler->Strength = 0.5f;
  std::vector<UI_TextInfluence*> letters;
  for (int i = 0; i < 5; ++i) {
    GameObject& glyph = world.Create("Letter", &label);
    glyph.transform.localPosition = {static_cast<float>(i), 1.0f, 0.0f};
    letters.push_back(&glyph.AddComponent<UI_TextInfluence>());
    handler->TextGlyphList.push_back(letters.back());
  }
  if (c.alreadyActive >= 0) {
    // Must come before the first step, when the handler gives out its offsets.
    letters[static_cast<std::size_t>(c.alreadyActive)]->SetInfluenceValues(false, 1.0f, 9.0f, 0.1f, true);
  }
  runner.Step();
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_FLOAT_EQ(letters[i]->TimeOffset, c.offsets[i]) << "letter " << i;
  }
  runner.Step(10);
  const float t = runner.engine().Time().time;
  // Picks a letter the handler itself started, since a running one keeps its own values and would
  // not fit the formula below.
  const UI_TextInfluence& first = *letters[c.alreadyActive == 0 ? 1 : 0];
  EXPECT_NEAR(first.transform().localPosition.y, 1.0f + std::cos(4.0f * t + first.TimeOffset) * 0.5f, 1e-5f);
  EXPECT_EQ(first.transform().localPosition.x, first.BaseOffset.x);

  // Stops every letter, including the one started by hand, and returns each to its starting place.
  handler->SetTextBasePositions();
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_FALSE(letters[i]->IsActive);
    EXPECT_EQ(letters[i]->transform().localPosition, (Vector3{static_cast<float>(i), 1.0f, 0.0f}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, WavyLabel,
    ::testing::Values(WaveCase{"TextHandlerStartsAtItsOffset", false, -1, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
                      WaveCase{"RunningLetterKeepsItsOwnAndDoesNotCount", false, 1, {1.0f, 9.0f, 1.5f, 2.0f, 2.5f}},
                      WaveCase{"LabelHandlerStartsAtZero", true, -1, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}}),
    [](const ::testing::TestParamInfo<WaveCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mb
