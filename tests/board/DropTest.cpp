// Loose blocks fall until every column is packed again; landings are heard, but not too often.

#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace mb {
namespace {

using test::BoardFixture;
using test::JoinPicture;

TEST(Drop, ActiveBlockInAnEmptyColumnFallsToTheFloorAndLandsOnce) {
  BoardFixture f;
  f.Place({".....", ".....", ".....", "..1..", "..2.."});
  // A block pushed in from the top of column 0 falls from row 4 to row 0.
  f.Push(5, 3);
  while (f.board->PushRow) {
    f.runner.Step();
  }
  ASSERT_TRUE(f.board->Drop);
  EXPECT_TRUE(f.board->BlockFall);
  const float start = f.Clock().time;
  f.Settle();
  EXPECT_NEAR(f.Clock().time - start, 4.0f / 5.5f, 0.03f);  // four cells from row 4
  EXPECT_FALSE(f.board->BlockFall);
  EXPECT_FALSE(f.board->CheckPlayField) << "the search follows the landing in the same frame";
  EXPECT_EQ(f.PlaysOf("SFX/StoneDrop2"), 1u);
  EXPECT_EQ(f.Board(), JoinPicture({".....", ".....", ".....", "..1..", "3.2.."}));
}

TEST(Drop, ThreeCellFallMeasuredFromRest) {
  BoardFixture f;
  f.Place({".....", "1....", ".....", ".....", "....."});
  f.runner.Step();
  ASSERT_TRUE(f.board->DropCheck());
  const float start = f.Clock().time;
  f.Settle();
  EXPECT_NEAR(f.Clock().time - start, 3.0f / 5.5f, 0.02f);
  EXPECT_EQ(f.Board(), JoinPicture({".....", ".....", ".....", ".....", "1...."}));
}

TEST(Drop, LandingsWithinFiftyMillisecondsMakeOneSound) {
  BoardFixture f;
  // Three columns each with one block hanging two cells up: all land in the same frame.
  f.Place({".....", ".....", "1.2.3", ".....", "....."});
  f.runner.Step();
  ASSERT_TRUE(f.board->DropCheck());
  f.Settle();
  EXPECT_EQ(f.PlaysOf("SFX/StoneDrop2"), 1u);

  // Landings far apart in time are each heard.
  BoardFixture g;
  g.Place({"1....", ".....", ".....", ".2...", "....."});
  g.runner.Step();
  ASSERT_TRUE(g.board->DropCheck());
  g.Settle();
  EXPECT_EQ(g.PlaysOf("SFX/StoneDrop2"), 2u);
  EXPECT_EQ(g.Board(), JoinPicture({".....", ".....", ".....", ".....", "12..."}));
}

TEST(Drop, StackKeepsItsOrderAndNothingLooseMeansSearch) {
  BoardFixture f;
  f.Place({"3....", ".....", "2....", ".....", "1...."});
  f.runner.Step();
  ASSERT_TRUE(f.board->DropCheck());
  f.Settle();
  EXPECT_EQ(f.Board(), JoinPicture({".....", ".....", "3....", "2....", "1...."}));

  f.board->CheckPlayField = false;
  EXPECT_FALSE(f.board->DropCheck());
  EXPECT_TRUE(f.board->CheckPlayField);
  EXPECT_FALSE(f.board->BlockFall);
}

}  // namespace
}  // namespace mb
