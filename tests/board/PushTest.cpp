// Pushes through the frame loop: which blocks move, which leave, what is heard, how long.

#include <gtest/gtest.h>

#include <cmath>

#include "support/BoardFixture.h"

namespace mb {
namespace {

using test::BoardFixture;
using test::JoinPicture;
using test::Picture;

// Drives block pushes through the real frame loop and compares the board, the sounds and the clock
// with fixed expectations. The table cases set up a picture, push one block in at a slot, let the
// board settle and then compare the picture and the sound counts. The timing tests stop the loop
// partway instead and read positions, timers and rigid bodies. Pictures list the top row first,
// while board rows count from the floor, so the last string is row 0.
struct PushCase {
  const char* name;
  Picture before;
  int slot;
  int type;
  Picture after;
  std::size_t thrown;      // "SFX/StoneDrop1": blocks thrown off the side
  std::size_t exploded;    // "SFX/Explosion1": blocks that vanished (within 2 s)
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const PushCase& c, std::ostream* out) { *out << c.name; }

class Push : public ::testing::TestWithParam<PushCase> {};

TEST_P(Push, SettlesToTheExpectedBoard) {
  const PushCase& c = GetParam();
  // Both variants must give the same result, and a fresh fixture for each keeps sounds and blocks
  // of the first run out of the second.
  for (GameVariant variant : {GameVariant::SinglePlayer, GameVariant::Online}) {
    BoardFixture f(variant);
    f.Place(c.before);
    f.Push(c.slot, c.type);
    f.Settle();
    // Settling ends before a thrown block is gone, since its removal can come 0.9 s after the
    // push. Counting explosions without this wait would find none for the side exits.
    f.runner.RunFor(2.0f);  // removal timers and delayed destruction
    EXPECT_EQ(f.Board(), JoinPicture(c.after));
    EXPECT_EQ(f.PlaysOf("SFX/StoneDrop1"), c.thrown);
    EXPECT_EQ(f.PlaysOf("SFX/Explosion1"), c.exploded);
    EXPECT_EQ(f.PlaysOf("SFX/InsertBlock1"), 0u) << "the push sound belongs to the turn commit";
  }
}

// In the first case slot 2 enters row 2 from the left: 1 and 2 move one cell into the gap, 3 and 4
// stay, so 12.34 becomes 01234. A block leaving sideways counts as thrown and exploded, one
// leaving through the floor only as exploded.
INSTANTIATE_TEST_SUITE_P(
    Board, Push,
    ::testing::Values(
        PushCase{"GapStopsTheChain",
                 {".....", ".....", "12.34", "56565", "65656"}, 2, 0,
                 {".....", ".....", "01234", "56565", "65656"}, 0, 0},
        PushCase{"EmptyEntryCellMovesOnlyTheActiveBlockWhichThenFalls",
                 {".....", ".....", ".....", ".1...", ".2..."}, 2, 0,
                 {".....", ".....", ".....", ".1...", "02..."}, 0, 0},
        PushCase{"FullRowFromTheLeftThrowsTheLastBlockRight",
                 {".....", ".....", ".....", ".....", "12345"}, 0, 6,
                 {".....", ".....", ".....", ".....", "61234"}, 1, 1},
        PushCase{"FullRowFromTheRightThrowsTheFirstBlockLeft",
                 {".....", ".....", ".....", ".....", "12345"}, 14, 6,
                 {".....", ".....", ".....", ".....", "23456"}, 1, 1},
        PushCase{"FullColumnFromTheTopLosesItsBottomBlock",
                 {"1....", "2....", "3....", "4....", "5...."}, 5, 0,
                 {"0....", "1....", "2....", "3....", "4...."}, 0, 1},
        PushCase{"ShortColumnFromTheTopFallsOntoTheStack",
                 {".....", ".....", ".....", "..4..", "..5.."}, 7, 1,
                 {".....", ".....", "..1..", "..4..", "..5.."}, 0, 0},
        PushCase{"TopRowFromTheLeftFullRowAboveHoles",
                 {"01234", "12340", "23401", "34012", "40123"}, 4, 5,
                 {"50123", "12340", "23401", "34012", "40123"}, 1, 1}),
    [](const ::testing::TestParamInfo<PushCase>& p) { return std::string(p.param.name); });

TEST(PushTiming, EasesOutAndSnapsWithinAHundredthOfACell) {
  // The ease-out curve itself: half a second in it is 0.99968 of the way.
  EXPECT_FLOAT_EQ(GameHandler::SmoothStop(1.6f * 0.5f, 5), 0.99968f);
  // 1.6 * 0.625 is exactly 1, the end of the curve.
  EXPECT_FLOAT_EQ(GameHandler::SmoothStop(1.6f * 0.625f, 5), 1.0f);

  // At 0.25 s the curve's input is 1.6 * 0.25 = 0.4, and 1 - 0.6^5 = 0.92224. The active block
  // starts one cell left of column 0, at x = -1, so it should stand at -0.07776.
  BoardFixture f;
  f.Place({".....", ".....", ".....", ".....", "1...."});
  FieldObject& active = f.Push(0, 2);
  // The small allowance catches a frame time sum that ends just under 0.25; waiting one more frame
  // would move the block past the expected spot.
  ASSERT_TRUE(f.runner.RunUntil([&] { return f.board->PushTime >= 0.25f - 1e-4f; }, 60));
  EXPECT_NEAR(active.transform().Position().x, -1.0f + GameHandler::SmoothStop(0.4f, 5), 1e-4f);
  EXPECT_NEAR(active.transform().Position().x, -1.0f + 0.92224f, 1e-4f);
}

// Blocks snap onto their cell once within 0.01 of it, which the curve reaches after
// (1 - 0.01^(1/5)) / 1.6 = 0.376 s; that moment does not depend on the frame rate.
TEST(PushTiming, EndsAtTheSameGameTimeAtAnyFrameRate) {
  const float snap = (1.0f - std::pow(0.01f, 0.2f)) / 1.6f;
  for (float step : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
    BoardFixture f(GameVariant::SinglePlayer, 1, step);
    f.Place({".....", ".....", ".....", ".....", "11111"});
    f.Push(0, 2);
    const float start = f.Clock().time;
    ASSERT_TRUE(f.runner.RunUntil([&] { return !f.board->PushRow; }, 200));
    EXPECT_GE(f.Clock().time - start, snap - 1e-3f) << "step " << step;
    // The snap is noticed at a frame's end, so it may come up to one step late. At 30 frames a
    // second it falls on frame 12, at 0.4 s.
    EXPECT_LE(f.Clock().time - start, snap + step + 1e-3f) << "step " << step;
  }
}

TEST(PushTiming, SideExitIsThrownAndVanishesBetween075And09Seconds) {
  // Several seeds are tried because the removal delay is checked as a range, not as one value.
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    BoardFixture f(GameVariant::SinglePlayer, seed);
    f.Place({".....", ".....", ".....", ".....", "12345"});
    f.runner.Step();
    FieldObject& leaving = *f.engine().World().Find("5")->GetComponent<FieldObject>();
    f.Push(0, 6);
    const float pushStart = f.Clock().time;
    // Copied now, because the block has vanished by the time the explosion is compared with it.
    const float removeAt = leaving.RemoveTime;
    EXPECT_TRUE(leaving.RemoveDelayActive);
    EXPECT_GE(leaving.RemoveTime - pushStart, 0.75f);
    EXPECT_LE(leaving.RemoveTime - pushStart, 0.9f);

    f.Settle();
    // The block still exists here: the push ends after about 0.38 s, the removal comes at 0.75 s
    // at the earliest.
    const Rigidbody* body = leaving.gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_GT(body->velocity.x, 0.0f) << "thrown to the right";
    EXPECT_GT(body->velocity.y, 0.0f) << "and upward";
    EXPECT_FALSE(leaving.gameObject().GetComponent<BoxCollider>()->enabled);
    const auto thrown = f.runner.audio.PlaysOf("SFX/StoneDrop1");
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0].volume, 0.1f);
    EXPECT_GE(thrown[0].pitch, 0.9f);
    EXPECT_LE(thrown[0].pitch, 1.1f);

    f.runner.RunFor(1.0f);
    const auto gone = f.runner.audio.PlaysOf("SFX/Explosion1");
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_NEAR(gone[0].time - removeAt, 0.0f, f.runner.StepSeconds() + 1e-4f);
  }
}

TEST(PushTiming, BottomBlockOfAFullColumnGoesAfterATenthOfASecond) {
  BoardFixture f;
  f.Place({"1....", "2....", "3....", "4....", "5...."});
  f.runner.Step();
  // A weak reference lets the wait notice the block's end without keeping it alive or touching a
  // dead object.
  auto bottom = f.engine().World().Find("5")->WeakRef();
  f.Push(5, 0);
  const float start = f.Clock().time;
  EXPECT_EQ(f.PlaysOf("SFX/Explosion1"), 1u) << "the removal sound plays at once";
  // Either sign ends the wait: the object is freed, or it is marked destroyed while something
  // still holds it.
  f.runner.RunUntil([&] { return bottom.expired() || bottom.lock()->IsDestroyed(); }, 60);
  EXPECT_NEAR(f.Clock().time - start, 0.1f, f.runner.StepSeconds() + 1e-4f);
}

}  // namespace
}  // namespace mb
