// Point accounting and the point table: totals credited at once, labels counting up in steps
// of 5 with a coin tick while the panel shakes, awards shown in order, and the table following
// the point multiplier.

#include <gtest/gtest.h>

#include "EventQueueScene.h"
#include "ui/UI_PointtableHandler.h"

namespace mb {
namespace {

using test::EventScene;

// Steps frames until the point queue is empty, noting every change of either label.
struct LabelTrace {
  // One entry per frame in which the text differs from the frame before, so two changes within one
  // frame would show as one.
  std::vector<std::string> local;
  std::vector<std::string> remote;
  // Grows together with local: entry i here dates entry i there. Remote changes are not dated.
  std::vector<std::uint64_t> localFrames;  // frame of each local change
};

// Reads both labels before the first frame, so a text already showing on entry is not reported as
// a change. The loop ends when the queue is empty or after maxFrames. At the cap it returns what
// it has without failing, and the caller's comparison has to notice the short trace.
LabelTrace CountOut(EventScene& s, int maxFrames = 2000) {
  LabelTrace trace;
  std::string local = s.match->LocalPlayerScore->text;
  std::string remote = s.match->RemotePlayerScore->text;
  for (int i = 0; i < maxFrames && !s.points->PointEvents.empty(); ++i) {
    s.runner.Step();
    if (s.match->LocalPlayerScore->text != local) {
      local = s.match->LocalPlayerScore->text;
      trace.local.push_back(local);
      trace.localFrames.push_back(s.Clock().frameCount);
    }
    if (s.match->RemotePlayerScore->text != remote) {
      remote = s.match->RemotePlayerScore->text;
      trace.remote.push_back(remote);
    }
  }
  return trace;
}

// Builds the texts a label should show on its way from one total to the next. The start is left
// out and the end is pushed exactly once, because the loop stops short of it: Counting(0, 12)
// gives 5, 10, 12, and Counting(100, 150) gives ten entries from 105 to 150.
std::vector<std::string> Counting(int from, int to) {
  std::vector<std::string> steps;
  for (int v = from + 5; v < to; v += 5) {
    steps.push_back(std::to_string(v));
  }
  steps.push_back(std::to_string(to));
  return steps;
}

TEST(PointAccounting, TwoAwardsCountOnFromEachOthersTotal) {
  EventScene s;
  s.match->MyTurn = true;
  s.match->LocalPlayerPoints = 100;
  // Total and label are preset together, as if 100 points had already been counted out.
  s.match->LocalPlayerScore->text = "100";
  s.points->AddPoints(50, 0.0f);
  s.points->AddPoints(70, 0.0f);
  // 100 + 50 + 70, checked before any frame has run, so the total is ahead of the label here.
  EXPECT_EQ(s.match->LocalPlayerPoints, 220) << "totals are credited at once";
  EXPECT_EQ(s.match->RemotePlayerPoints, 0);

  const LabelTrace trace = CountOut(s);
  // The second count starts where the first one ended, so 150 appears once: ten steps from 105 to
  // 150, then fourteen from 155 to 220, which makes 24 texts and 24 ticks.
  std::vector<std::string> expected = Counting(100, 150);
  const std::vector<std::string> second = Counting(150, 220);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(trace.local, expected);
  EXPECT_TRUE(trace.remote.empty());
  const auto ticks = s.Plays("SFX/Coin1");
  EXPECT_EQ(ticks.size(), expected.size()) << "one coin tick per step";
  for (const PlayRecord& tick : ticks) {
    EXPECT_FLOAT_EQ(tick.volume, 0.0075f);
    EXPECT_FLOAT_EQ(tick.pitch, 1.0f);
  }
}

TEST(PointAccounting, SmallAwardEndsOnTheExactTotal) {
  EventScene s;
  s.match->MyTurn = true;
  s.points->AddPoints(12, 0.0f);
  // 12 is no multiple of 5, so the last step adds only 2 instead of running on to 15.
  EXPECT_EQ(CountOut(s).local, (std::vector<std::string>{"5", "10", "12"}));
}

TEST(PointAccounting, OpponentsAwardWaitsForTheLocalCountToFinish) {
  EventScene s;
  s.match->MyTurn = true;
  s.points->AddPoints(100, 0.0f);
  // The award belongs to whoever has the turn when AddPoints is called. Flipping the flag before
  // anything is counted must not move the first 100 points to the other side.
  s.match->MyTurn = false;
  s.points->AddPoints(30, 0.0f);
  EXPECT_EQ(s.match->LocalPlayerPoints, 100);
  EXPECT_EQ(s.match->RemotePlayerPoints, 30);

  // CountOut keeps the two labels in separate lists and would lose the order between them, which
  // is what matters here.
  std::vector<std::string> order;  // which label moved, frame by frame
  std::string local = s.match->LocalPlayerScore->text;
  std::string remote = s.match->RemotePlayerScore->text;
  while (!s.points->PointEvents.empty()) {
    s.runner.Step();
    if (s.match->LocalPlayerScore->text != local) {
      local = s.match->LocalPlayerScore->text;
      order.push_back("L" + local);
    }
    if (s.match->RemotePlayerScore->text != remote) {
      remote = s.match->RemotePlayerScore->text;
      order.push_back("R" + remote);
    }
  }
  // 100 / 5 local steps and 30 / 5 remote ones. Index 19 is therefore the last local step and 20
  // the first remote one. The size is asserted first because the lines below index into the list.
  ASSERT_EQ(order.size(), 20u + 6u);
  EXPECT_EQ(order[19], "L100");
  EXPECT_EQ(order[20], "R5");
  EXPECT_EQ(order.back(), "R30");
}

TEST(PointAccounting, CountingWaitsForTheDelayAndShakesThePanel) {
  EventScene s;
  s.match->MyTurn = false;
  UIElementShake* shake = s.match->RemotePlayerUI->GetComponent<UIElementShake>();
  // Taken before the award, while the panel is still, to compare with during and after the count.
  const Vector3 rest = s.match->RemotePlayerUI->transform.localPosition;
  const float credited = s.Clock().time;
  s.points->AddPoints(20, 3.0f);
  ASSERT_TRUE(s.runner.RunUntil([&] { return s.match->RemotePlayerScore->text != "0"; }, 400));
  // The first step may come no earlier than 3 s after the award and at most one frame of 1/60 s
  // later. The extra 0.001 s absorbs float rounding in the clock.
  EXPECT_GE(s.Clock().time, credited + 3.0f - 1e-3f);
  EXPECT_LT(s.Clock().time, credited + 3.0f + 1.0f / 60.0f + 1e-3f);
  EXPECT_TRUE(shake->IsActive);
  s.runner.Step();
  EXPECT_NE(s.match->RemotePlayerUI->transform.localPosition, rest) << "the panel moves while counting";
  CountOut(s);
  EXPECT_EQ(s.match->RemotePlayerScore->text, "20");
  EXPECT_FALSE(shake->IsActive);
  // Compared exactly: the panel must return to its starting point, or repeated awards would make
  // it drift.
  EXPECT_EQ(s.match->RemotePlayerUI->transform.localPosition, rest);
}

// No frame is stepped, so the condition is told at the award and not after the 3 s delay. The
// expected values fit (remote - local) / 500: -250 / 500 is -0.5, then (500 - 250) / 500 is 0.5.
TEST(PointAccounting, EveryAwardTellsTheWinCondition) {
  EventScene s;
  s.match->MyTurn = true;
  s.points->AddPoints(250, 3.0f);
  EXPECT_FLOAT_EQ(s.condition->PointDelta, -0.5f);
  s.match->MyTurn = false;
  s.points->AddPoints(500, 3.0f);
  EXPECT_FLOAT_EQ(s.condition->PointDelta, 0.5f);
}

// At most one step per frame, and no more often than every 0.015 s.
struct StepRate {
  float frame;
  std::uint64_t framesPerStep;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const StepRate& c, std::ostream* out) { *out << c.frame << " s frames"; }

class CountingRate : public ::testing::TestWithParam<StepRate> {};

TEST_P(CountingRate, OneStepPerIntervalAtMostOnePerFrame) {
  const StepRate c = GetParam();
  EventScene s(GameVariant::Online, 1, c.frame);
  s.match->MyTurn = true;
  s.points->AddPoints(50, 0.0f);
  const LabelTrace trace = CountOut(s);
  // The whole list is asserted first. A skipped or doubled text would make the frame gaps below
  // meaningless.
  ASSERT_EQ(trace.local, Counting(0, 50));
  // Starts at 1 because a gap needs a predecessor: ten changes give nine gaps.
  for (std::size_t i = 1; i < trace.localFrames.size(); ++i) {
    EXPECT_EQ(trace.localFrames[i] - trace.localFrames[i - 1], c.framesPerStep) << "step " << i;
  }
}

// A frame of 1/60 s already exceeds 0.015 s, so each frame steps. At 0.01 s two frames are needed
// to pass the interval. At 0.1 s six intervals would fit, yet only one step is taken.
INSTANTIATE_TEST_SUITE_P(FrameRates, CountingRate,
                         ::testing::Values(StepRate{1.0f / 60.0f, 1}, StepRate{0.01f, 2}, StepRate{0.1f, 1}));

struct TableCase {
  const char* name;
  float multiplier;
  bool gameReady;
  bool gameDone;
  // Expected texts indexed by block type code, so the order must match TablePointTexts.
  std::array<const char*, 7> shown;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class PointTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(PointTable, ShowsRunsOfThreeAtTheMultiplierWhileTheMatchRuns) {
  const TableCase& c = GetParam();
  EventScene s(GameVariant::SinglePlayer);
  GameObject& panel = s.engine().World().Create("PointTable");
  auto& table = panel.AddComponent<SP_UI_PointtableHandler>();
  table.multiplayerHandler = s.match;
  for (int code = 0; code < kBlockTypeCount; ++code) {
    UIText& label = s.engine().World().Create("Points", &panel).AddComponent<UIText>();
    // A marker no calculation could produce: a label still showing it was never written by the
    // table.
    label.text = "scene";
    table.TablePointTexts[static_cast<std::size_t>(code)] = &label;
  }
  s.runner.Step();
  s.match->GameReady = c.gameReady;
  s.match->GameDone = c.gameDone;
  s.match->ActivePointMultiplyer = c.multiplier;
  s.runner.Step(2);
  for (int code = 0; code < kBlockTypeCount; ++code) {
    EXPECT_EQ(table.TablePointTexts[static_cast<std::size_t>(code)]->text, c.shown[static_cast<std::size_t>(code)])
        << "type " << code;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Multipliers, PointTable,
    ::testing::Values(
        TableCase{"StartKeepsTheSceneTexts", 1.0f, true, false,
                  {"scene", "scene", "scene", "scene", "scene", "scene", "scene"}},
        // 187.5 and 37.5 go up to the even neighbour, 12.5 down.
        TableCase{"QuarterMoreRoundsHalvesToEven", 1.25f, true, false, {"188", "125", "88", "50", "38", "25", "12"}},
        TableCase{"HalfMore", 1.5f, true, false, {"225", "150", "105", "60", "45", "30", "15"}},
        TableCase{"NotBeforeTheMatch", 1.25f, false, false,
                  {"scene", "scene", "scene", "scene", "scene", "scene", "scene"}},
        TableCase{"NotAfterTheMatch", 1.25f, true, true,
                  {"scene", "scene", "scene", "scene", "scene", "scene", "scene"}}),
    [](const ::testing::TestParamInfo<TableCase>& param) { return std::string(param.param.name); });

TEST(PointTable, FollowsTheMultiplierBackToOne) {
  EventScene s(GameVariant::Online);
  GameObject& panel = s.engine().World().Create("PointTable");
  auto& table = panel.AddComponent<UI_PointtableHandler>();
  table.multiplayerHandler = s.match;
  UIText& diamonds = panel.AddComponent<UIText>();
  table.TablePointTexts[0] = &diamonds;
  s.match->ActivePointMultiplyer = 1.25f;
  s.runner.Step(2);
  EXPECT_EQ(diamonds.text, "188");
  // Here 1 is a change from 1.25, so the base value 150 is written. A table that starts at 1
  // leaves the scene's texts as they are.
  s.match->ActivePointMultiplyer = 1.0f;
  s.runner.Step();
  EXPECT_EQ(diamonds.text, "150");
  EXPECT_FLOAT_EQ(table.LastPointMultiplyer, 1.0f);
}

}  // namespace
}  // namespace mb
