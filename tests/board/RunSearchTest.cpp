// The run search on known boards: which run is handed over, at what price, in what order.

#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace mb {
namespace {

using test::BoardFixture;
using test::Picture;

// Places known boards, runs the search directly and checks the events it leaves in the queue. A
// search lists candidate runs, picks the one with the highest price, marks its blocks and queues a
// run event, followed by a combo event from the second run of a turn on. The tests call the search
// themselves and then clear the marks, as the driver does in play. Price, listing, combo counting
// and unknown block codes have tests of their own.
struct Cell {
  int x;
  int y;
};

// The expected run is given as cells in line order: rows from left to right, columns from top to
// bottom.
struct SearchCase {
  const char* name;
  Picture board;
  int enteredSlot;  // -1: not the first search after a push
  float multiplier;
  std::vector<Cell> chosen;  // the handed-over run, in line order
  int points;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class RunSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(RunSearch, HandsOverTheBestRun) {
  const SearchCase& c = GetParam();
  BoardFixture f;
  f.Place(c.board);
  f.runner.Step();
  f.match->ActivePointMultiplyer = c.multiplier;
  // These two fields together tell the search that a push has just happened and through which
  // slot. They matter when prices tie, because the entered line then wins.
  if (c.enteredSlot >= 0) {
    f.board->FirstCheck = true;
    f.board->InsertslotID = c.enteredSlot;
  }
  ASSERT_TRUE(f.board->CheckField());
  ASSERT_EQ(f.events->GameEvents.size(), 1u) << "the first run of a turn brings no combo";
  const GameEvent& run = f.events->GameEvents.front();
  EXPECT_EQ(run.EventType, kEventRunCleared);
  EXPECT_EQ(run.EventDuration, 4.0f);
  EXPECT_TRUE(run.UseSpriteEffect);
  EXPECT_EQ(run.EventPoints, c.points);
  ASSERT_EQ(run.EventObjects.size(), c.chosen.size());
  for (std::size_t i = 0; i < c.chosen.size(); ++i) {
    const Vector3 p = run.EventObjects[i]->transform().Position();
    // Positions are compared in order, so a right set of blocks in the wrong sequence fails too.
    EXPECT_EQ(p, CellPosition(c.chosen[i].x, c.chosen[i].y)) << "block " << i;
  }
  EXPECT_EQ(run.BlockType, run.EventObjects.back()->ObjectTypeAsInt);
  // The search uses up the first-check flag and empties its candidate list, so neither can
  // influence the next search.
  EXPECT_FALSE(f.board->FirstCheck);
  EXPECT_TRUE(f.board->TableEvents.empty());
  // The marks live only until the driver clears them right after the search.
  for (const auto& block : run.EventObjects) {
    EXPECT_TRUE(block->DeleteMarked);
  }
  f.board->ClearObjectsMarkers();
  for (const auto& block : run.EventObjects) {
    EXPECT_FALSE(block->DeleteMarked);
  }
}

// Two rows of three 5s cost 20 each: slot 11 enters row 3, so that row wins, while without a push
// the lower row does. With a multiplier of 1.25, three grapes give 12.5, rounded to the even 12.
// Four give 24 and not 25, which means the price is rounded before it is doubled for the length.
INSTANTIATE_TEST_SUITE_P(
    KnownBoards, RunSearch,
    ::testing::Values(
        SearchCase{"ThreeThenTwo", {".....", ".....", ".....", ".....", "11133"}, -1, 1.0f,
                   {{0, 0}, {1, 0}, {2, 0}}, 100},
        SearchCase{"FourBeatsItsOwnTail", {".....", ".....", ".....", ".....", "11113"}, -1, 1.0f,
                   {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 200},
        SearchCase{"FiveOfDiamonds", {".....", ".....", ".....", ".....", "00000"}, -1, 1.0f,
                   {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 450},
        SearchCase{"GapSplitsTheRow", {".....", ".....", ".....", ".....", "2.222"}, -1, 1.0f,
                   {{2, 0}, {3, 0}, {4, 0}}, 70},
        SearchCase{"DiamondColumnBeatsGrapeRowFoundEarlier",
                   {".....", ".0...", ".0...", ".0...", "6664."}, -1, 1.0f,
                   {{1, 3}, {1, 2}, {1, 1}}, 150},
        SearchCase{"TieGoesToTheEnteredLine",
                   {".....", "5554.", "4....", "4....", "5554."}, 11, 1.0f,
                   {{0, 3}, {1, 3}, {2, 3}}, 20},
        SearchCase{"TieWithoutAPushGoesToTheLowerRow",
                   {".....", "5554.", "4....", "4....", "5554."}, -1, 1.0f,
                   {{0, 0}, {1, 0}, {2, 0}}, 20},
        SearchCase{"TieBetweenColumnsGoesLeft",
                   {"33...", "33...", "33...", "12...", "21..."}, -1, 1.0f,
                   {{0, 4}, {0, 3}, {0, 2}}, 40},
        SearchCase{"LShapeBetterArmFirst",
                   {".....", "1....", "1....", "1....", "11122"}, -1, 1.0f,
                   {{0, 3}, {0, 2}, {0, 1}, {0, 0}}, 200},
        SearchCase{"LShapeEqualArmsRowFirst",
                   {".....", ".....", "1....", "1....", "11122"}, -1, 1.0f,
                   {{0, 0}, {1, 0}, {2, 0}}, 100},
        SearchCase{"GrapesAtOneAndAQuarterRoundToEven",
                   {".....", ".....", ".....", ".....", "666.."}, -1, 1.25f,
                   {{0, 0}, {1, 0}, {2, 0}}, 12},
        SearchCase{"FourGrapesAtOneAndAQuarter",
                   {".....", ".....", ".....", ".....", "6666."}, -1, 1.25f,
                   {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 24},
        SearchCase{"StarsAtOneAndAHalf", {".....", ".....", ".....", ".....", "222.."}, -1, 1.5f,
                   {{0, 0}, {1, 0}, {2, 0}}, 105}),
    [](const ::testing::TestParamInfo<SearchCase>& p) { return std::string(p.param.name); });

// Four blocks cost twice and five three times the price of three. A length of six falls back to
// the single price, so type 1 gives 100.
TEST(RunSearchPricing, RunLengthsAndUnknownTypes) {
  BoardFixture f;
  const std::tuple<int, int, int> cases[] = {{0, 3, 150}, {0, 4, 300}, {0, 5, 450}, {6, 3, 10},
                                             {6, 4, 20},  {6, 5, 30},  {1, 6, 100}};
  for (auto [id, count, points] : cases) {
    EXPECT_EQ(f.board->CalculatePoints(id, count), points) << id << " x" << count;
  }
  // An unknown type is worth nothing and is logged; the log line is compared letter for letter.
  EXPECT_EQ(f.board->CalculatePoints(9, 3), 0);
  EXPECT_EQ(f.logs.back(), "Error: CalculatePoints: Unkown ID: 9");
}

// A run is listed from each start that still has three blocks ahead: five from x = 0, four from x
// = 1, three from x = 2. CheckRow leaves this list in place, whereas CheckField empties it.
TEST(RunSearchListing, LongRunsAreListedWithTheirTails) {
  BoardFixture f;
  f.Place({".....", ".....", ".....", ".....", "00000"});
  f.runner.Step();
  EXPECT_TRUE(f.board->CheckRow(0));
  ASSERT_EQ(f.board->TableEvents.size(), 3u);
  EXPECT_EQ(f.board->TableEvents[0].EventObjects.size(), 5u);
  EXPECT_EQ(f.board->TableEvents[1].EventObjects.size(), 4u);
  EXPECT_EQ(f.board->TableEvents[2].EventObjects.size(), 3u);
}

TEST(RunSearchCombo, SecondAndThirdRunsOfATurnBringComboEvents) {
  BoardFixture f;
  f.Place({".....", ".....", ".....", ".....", "111.."});
  f.runner.Step();
  // Sets the state of a turn in which nothing has been cleared yet, so the first run counts as 1
  // and brings no combo.
  f.events->ComboCounter = 0;
  f.events->LastAddedEventType = -1;
  // No frame runs between the searches, so the blocks stay where they are and the same run is
  // found three times.
  for (int expectedCombo : {1, 2, 3}) {
    // Emptied each round so that the sizes below count the events of one search.
    f.events->GameEvents.clear();
    ASSERT_TRUE(f.board->CheckField());
    f.board->ClearObjectsMarkers();
    EXPECT_EQ(f.events->ComboCounter, expectedCombo);
    if (expectedCombo == 1) {
      EXPECT_EQ(f.events->GameEvents.size(), 1u);
      continue;
    }
    ASSERT_EQ(f.events->GameEvents.size(), 2u);
    // The combo event is queued behind its run event, so it is the last one.
    const GameEvent& combo = f.events->GameEvents.back();
    EXPECT_EQ(combo.EventType, kEventCombo);
    EXPECT_EQ(combo.EventDuration, 2.5f);
    EXPECT_EQ(combo.EventComboCounter, expectedCombo);
    EXPECT_EQ(f.events->LastAddedEventType, kEventCombo);
  }
}

TEST(RunSearchCombo, NoRunLeavesCountersAlone) {
  BoardFixture f;
  f.Place({".....", ".....", ".....", ".....", "12121"});
  f.runner.Step();
  // Starting values other than the resting ones would reveal a reset as well as an increase.
  f.events->ComboCounter = 1;
  f.events->LastAddedEventType = kEventRunCleared;
  EXPECT_FALSE(f.board->CheckField());
  EXPECT_EQ(f.events->ComboCounter, 1);
  EXPECT_EQ(f.events->LastAddedEventType, kEventRunCleared);
  EXPECT_TRUE(f.events->GameEvents.empty());
}

TEST(RunSearchRobustness, RunOfABadCodeIsNotHandedOverAndDoesNotClaimOne) {
  BoardFixture f;
  f.Place({".....", ".....", ".....", ".....", "333.."});
  f.runner.Step();
  // A run of a bad code is found but prices at nothing.
  for (int x = 0; x < 3; ++x) {
    // The floor row comes first in BoardBlocks, so index x is the cell in column x of row 0.
    FieldObject& block = *f.board->BoardBlocks[static_cast<std::size_t>(x)];
    block.SetObjectType(9);
    // Placed again after the type change, so that the board's own record of the cell can take up
    // the new code.
    f.board->PlaceBlock({x, 0}, block);
  }
  // The result has to agree with the queue: a run priced at 0 adds no event, so the search must
  // report that it found nothing.
  EXPECT_FALSE(f.board->CheckField());
  EXPECT_TRUE(f.events->GameEvents.empty());
}

}  // namespace
}  // namespace mb
