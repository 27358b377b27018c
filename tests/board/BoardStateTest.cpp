// The board's value and its rules: known boards with their exact outcomes, and on many random
// boards the same answers as line queries against the scene's blocks give (neighbours at most
// 1.0 apart, nearest first), which is how the rules were first stated.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/BoardState.h"
#include "support/BoardFixture.h"

namespace mb {
namespace {

using test::CodesFromPicture;
using test::Picture;
using test::PictureFromCodes;

// Pictures list the top row first, so the last string is row 0; a dot is an empty cell.
BoardState From(const Picture& rows) { return BoardState(CodesFromPicture(rows)); }
std::string Text(const BoardState& s) { return PictureFromCodes(s.AllCodes()); }

TEST(BoardState, CellsLinesAndTheEmptyCode) {
  const BoardState s = From({"....4", ".....", ".....", ".....", "01234"});
  EXPECT_EQ(s.At(4, 4), 4);
  EXPECT_EQ(s.At(0, 1), kEmptyCode);
  EXPECT_EQ(s.Line(0), (std::array<int, 5>{0, 1, 2, 3, 4})) << "row 0 from the left";
  EXPECT_EQ(s.Line(14), (std::array<int, 5>{4, 3, 2, 1, 0})) << "row 0 from the right";
  EXPECT_EQ(s.Line(9), (std::array<int, 5>{4, -1, -1, -1, 4})) << "column 4 from the top";
  EXPECT_EQ(s.Line(10), (std::array<int, 5>{4, -1, -1, -1, -1})) << "line 10 is the top row";
}

TEST(BoardState, HashIsFixedAndTellsBoardsApart) {
  BoardState empty;
  // Pinned: two devices and two builds must agree on it.
  EXPECT_EQ(empty.Hash(), 0xc0f2c67eb71f7016ull) << std::hex << empty.Hash();
  // The two boards hold the same code at mirrored cells, (2, 0) and (0, 2), so a hash that ignored
  // position or treated x and y alike would fail.
  BoardState one = empty;
  one.Set(2, 0, 0);
  BoardState other = empty;
  other.Set(0, 2, 0);
  EXPECT_NE(one.Hash(), empty.Hash());
  EXPECT_NE(one.Hash(), other.Hash());
  // Rebuilding the board from its codes must give the same hash, so the value may not depend on
  // how the board was filled.
  EXPECT_EQ(one.Hash(), BoardState(one.AllCodes()).Hash());
}

// One push with its expected outcome. chainLength counts the blocks that were pushed along: a
// block leaving sideways is included, as in a full row with length 5, but one leaving at the
// bottom is not, as in a full column with length 4.
struct PushRule {
  // Also becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  Picture before;
  int slot;
  Picture after;  // the pushed block is type 6
  int chainLength;
  PushResult::Leaving leaving;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const PushRule& c, std::ostream* out) { *out << c.name; }

class PushRules : public ::testing::TestWithParam<PushRule> {};

// Push changes the board in place and reports the chain in its result, so both are compared.
TEST_P(PushRules, MoveTheChainFromTheEntryCell) {
  const PushRule& c = GetParam();
  BoardState s = From(c.before);
  const PushResult r = Push(s, c.slot, 6);
  EXPECT_EQ(Text(s), Text(From(c.after)));
  EXPECT_EQ(r.chainLength, c.chainLength);
  EXPECT_EQ(r.leaving, c.leaving);
}

using Leaving = PushResult::Leaving;
// The chain runs from the entry cell to the first gap. In 12.34 pushed from the left, 1 and 2
// shift into the gap, 3 and 4 stay, and the row becomes 61234 with length 2. With an empty entry
// cell nothing shifts and the new block stays there, even high above a short column, because
// falling is Drop's work. Slot 15 leaves the board as it was.
INSTANTIATE_TEST_SUITE_P(
    Slots, PushRules,
    ::testing::Values(
        PushRule{"GapEndsTheChain", {".....", ".....", "12.34", ".....", "....."}, 2,
                 {".....", ".....", "61234", ".....", "....."}, 2, Leaving::None},
        PushRule{"EmptyEntryCell", {".....", ".....", ".....", ".....", ".1111"}, 0,
                 {".....", ".....", ".....", ".....", "61111"}, 0, Leaving::None},
        PushRule{"FullRowFromTheLeft", {".....", ".....", ".....", ".....", "12345"}, 0,
                 {".....", ".....", ".....", ".....", "61234"}, 5, Leaving::Sideways},
        PushRule{"FullRowFromTheRight", {"12345", ".....", ".....", ".....", "....."}, 10,
                 {"23456", ".....", ".....", ".....", "....."}, 5, Leaving::Sideways},
        PushRule{"OnlyColumnZeroEmptyFromTheRight", {".....", ".....", ".....", ".....", ".2345"}, 14,
                 {".....", ".....", ".....", ".....", "23456"}, 4, Leaving::None},
        PushRule{"FullColumnLosesItsBottomBlock", {"1....", "2....", "3....", "4....", "5...."}, 5,
                 {"6....", "1....", "2....", "3....", "4...."}, 4, Leaving::AtTheBottom},
        PushRule{"ShortColumnTakesTheBlockOnTop", {".....", ".....", "....1", "....2", "....3"}, 9,
                 {"....6", ".....", "....1", "....2", "....3"}, 0, Leaving::None},
        PushRule{"NoSuchSlot", {".....", ".....", ".....", ".....", "12345"}, 15,
                 {".....", ".....", ".....", ".....", "12345"}, 0, Leaving::None}),
    [](const ::testing::TestParamInfo<PushRule>& p) { return std::string(p.param.name); });

// Column 0 holds 3 at row 2 and 1 at row 4, which land on rows 0 and 1 in that order. Moves are
// listed column by column from the bottom up, and blocks that stay are left out: 2 in column 0, 1
// in column 1 and 3 in column 4 make 6.
TEST(BoardState, DropPacksEachColumnInOrderAndListsTheMoves) {
  BoardState s = From({"1...5", ".2..4", "3....", "....3", ".4..."});
  const DropResult r = Drop(s);
  EXPECT_EQ(Text(s), Text(From({".....", ".....", "....5", "12..4", "34..3"})));
  ASSERT_EQ(r.count, 6);
  EXPECT_EQ(r.moves[0].from, (Cell{0, 2}));
  EXPECT_EQ(r.moves[0].to, (Cell{0, 0}));
  EXPECT_EQ(r.moves[1].from, (Cell{0, 4}));
  EXPECT_EQ(r.moves[1].to, (Cell{0, 1}));
  EXPECT_EQ(Drop(s).count, 0) << "a packed board does not move";
}

// In the first board column 2 is three high and leaves 2 cells, and column 1 is empty and leaves
// 5. In the second a block floats at row 3, so the answer is 1 although four cells of that column
// are empty.
TEST(BoardState, EmptyCellsAboveEachColumn) {
  EXPECT_EQ(EmptyCellsPerColumn(From({"1....", "1....", "1.1..", "1.1.1", "1.1.1"})),
            (std::array<int, 5>{0, 5, 2, 5, 3}));
  EXPECT_EQ(EmptyCellsPerColumn(From({".....", "1....", ".....", ".....", "....."})),
            (std::array<int, 5>{1, 5, 5, 5, 5}))
      << "counted above the top block, as a line query from above sees it";
}

// Empty cells share one code, so a plain comparison of neighbours would find runs on an empty
// board. In 11.11 the four equal blocks are split by a gap and do not count either.
TEST(BoardState, RunsOfThreeNeverCountEmptyCells) {
  EXPECT_FALSE(HasRunOfThree(BoardState()));
  EXPECT_FALSE(HasRunOfThree(From({".....", ".....", ".....", ".....", "11.11"})));
  EXPECT_TRUE(HasRunOfThree(From({".....", ".....", ".....", ".....", ".111."})));
  EXPECT_TRUE(HasRunOfThree(From({".....", "..2..", "..2..", "..2..", "....."})));
}

// Blocks float at (1, 1) and (3, 3), and the one in the lower column is reported. A column
// standing on row 0 has none.
TEST(BoardState, FloatingBlockIsFoundByColumnThenRow) {
  Cell found;
  EXPECT_FALSE(FindFloatingBlock(From({".....", ".....", "1....", "1....", "1...."}), found));
  ASSERT_TRUE(FindFloatingBlock(From({".....", "...1.", ".....", ".1...", "....."}), found));
  EXPECT_EQ(found, (Cell{1, 1}));
}

// The answers of line queries against blocks standing in the scene, as the rules were first
// put: a query returns the blocks it crosses nearest first, and neighbours are at most 1.0 apart.
class SceneOracle {
 public:
  // Codes are stored row by row from the bottom, so index i is column i % 5 and row i / 5.
  explicit SceneOracle(const BoardState& s) {
    for (int i = 0; i < kCellCount; ++i) {
      if (s.AllCodes()[static_cast<std::size_t>(i)] != kEmptyCode) {
        CreateBlock(f.engine(), GameVariant::SinglePlayer, CellPosition(i % 5, i / 5),
                    s.AllCodes()[static_cast<std::size_t>(i)]);
      }
    }
    blocks = f.engine().Physics().Group("fruit");
    blocksAndFloor = f.engine().Physics().Groups({"fruit", "floor"});
  }

  // The walk starts at the slot, outside the board, so an empty entry cell already makes the first
  // distance larger than 1.0 and ends the chain with no blocks. Each accepted block becomes the
  // point the next one is measured from.
  std::vector<Cell> Chain(int slot) {
    const Vector3 origin = SlotPosition(slot);
    Vector3 current = origin;
    std::vector<Cell> chain;
    for (const RaycastHit& hit : f.engine().Physics().RaycastAll(origin, PushDirection(SlotDirection(slot)), 5.0f, blocks)) {
      const Vector3 p = hit.gameObject->transform.Position();
      if (Vector3::Distance(p, current) > 1.0f) {
        break;
      }
      chain.push_back(CellAt(p));
      current = p;
    }
    return chain;
  }

  std::vector<std::pair<Cell, Cell>> Drops() {
    std::vector<std::pair<Cell, Cell>> moves;
    for (int x = 0; x < 5; ++x) {
      // The query starts above the top row and is 6 long so that it reaches the floor below row 0.
      // The floor has to be the last hit, since it serves as the ground the column is built on.
      auto hits = f.engine().Physics().RaycastAll({static_cast<float>(x), 5.0f, 0.0f}, Vector3::Down(), 6.0f,
                                                   blocksAndFloor);
      Vector3 p = hits.back().gameObject->transform.Position();
      // Goes upwards from the hit above the floor; a column with just the floor skips the loop. p
      // is the top of the settled pile and rises by one per block, moved or not. With the floor at
      // y = -1 and blocks at rows 2 and 4, the first goes to row 0 and the second to row 1.
      for (std::size_t i = hits.size() - 1; i-- > 0;) {
        const Vector3 at = hits[i].gameObject->transform.Position();
        if (Vector3::Distance(at, p) > 1.0f) {
          moves.emplace_back(CellAt(at), CellAt(p + Vector3::Up()));
        }
        p += Vector3::Up();
      }
    }
    return moves;
  }

  std::array<int, 5> EmptyPerColumn() {
    std::array<int, 5> empty{};
    for (int x = 0; x < 5; ++x) {
      RaycastHit hit;
      // Stays 5 when the query meets nothing, which stands for an empty column.
      int count = 5;
      if (f.engine().Physics().Raycast({static_cast<float>(x), 5.0f, 0.0f}, Vector3::Down(), 5.0f, blocksAndFloor, hit)) {
        // The query meets the upper face of a block, half a cell above its centre. A top block at
        // row 2 is hit at 5 - 2.5 = 2.5, and taking off 0.5 gives the 2 empty cells above it.
        const int v = static_cast<int>(std::lround(hit.distance - 0.5f));
        count = v > 0 ? v : 0;
      }
      empty[static_cast<std::size_t>(x)] = count;
    }
    return empty;
  }

  // The runs a line query finds: (first cell, length) of every start with two equal neighbours.
  std::vector<std::pair<Cell, int>> Runs(Vector3 origin, Vector3 direction) {
    const auto hits = f.engine().Physics().RaycastAll(origin, direction, 5.0f, blocks);
    // Two neighbouring hits match when no gap lies between them and their codes are equal. The
    // distance test is needed because the query skips empty cells, so hits next to each other in
    // the list may be apart on the board.
    auto same = [&](std::size_t a, std::size_t b) {
      return Vector3::Distance(hits[a].gameObject->transform.Position(), hits[b].gameObject->transform.Position()) <= 1.0f &&
             hits[a].gameObject->GetComponent<FieldObject>()->ObjectTypeAsInt ==
                 hits[b].gameObject->GetComponent<FieldObject>()->ObjectTypeAsInt;
    };
    std::vector<std::pair<Cell, int>> runs;
    // Each block is tried as a start, so longer runs are listed more than once: four equal blocks
    // give a run of 4 from the first and a run of 3 from the second. Writing i + 1 < size keeps an
    // empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < hits.size(); ++i) {
      std::size_t end = i;
      while (end + 1 < hits.size() && same(end, end + 1)) {
        ++end;
      }
      if (end - i >= 2) {
        runs.emplace_back(CellAt(hits[i].gameObject->transform.Position()), static_cast<int>(end - i + 1));
      }
    }
    return runs;
  }

 private:
  // Rounds because positions are floats; a plain cast would turn 2.9999 into 2.
  static Cell CellAt(Vector3 p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }

  // Owns the world whose blocks the queries return, so it has to live as long as the oracle.
  test::BoardFixture f;
  GroupMask blocks = 0;
  GroupMask blocksAndFloor = 0;
};

// The board driver's run listing on the value, line by line, in the same form.
std::vector<std::pair<Cell, int>> ListedRuns(test::BoardFixture& f, int line) {
  // Cleared before and after, so each line's list holds its own runs and the next caller starts
  // with none.
  f.board->TableEvents.clear();
  f.board->CheckRow(line);
  std::vector<std::pair<Cell, int>> runs;
  for (const GameEvent& run : f.board->TableEvents) {
    const FieldObject* first = run.EventObjects.front().get();
    const Vector3 p = first->transform().Position();
    runs.emplace_back(Cell{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))},
                      static_cast<int>(run.EventObjects.size()));
  }
  f.board->TableEvents.clear();
  return runs;
}

TEST(BoardStateAgainstLineQueries, RandomBoardsGiveTheSameAnswers) {
  // A fixed seed with the plain generator and % gives the same boards with every standard library,
  // which the library's distributions do not promise.
  std::mt19937 random(20261224u);
  for (int round = 0; round < 150; ++round) {
    BoardState s;
    for (int i = 0; i < kCellCount; ++i) {
      // Three types and some holes, so that runs, gaps and floating blocks all occur.
      const int roll = static_cast<int>(random() % 10);
      // Rolls 0 to 2 leave a hole, so about 30 percent of cells are empty. The other seven become
      // codes 0 to 2, with 0 slightly more common: 3, 6 and 9 give 0, 4 and 7 give 1, 5 and 8 give
      // 2.
      s.Set(i % 5, i / 5, roll < 3 ? kEmptyCode : roll % 3);
    }
    SCOPED_TRACE(Text(s));
    SceneOracle scene(s);

    EXPECT_EQ(EmptyCellsPerColumn(s), scene.EmptyPerColumn());
    for (int slot = 0; slot < kLineCount; ++slot) {
      // Push changes its board, so each slot works on a fresh copy of s.
      BoardState pushed = s;
      const PushResult r = Push(pushed, slot, 6);
      std::vector<Cell> chain(r.chain.begin(), r.chain.begin() + r.chainLength);
      // The line query also crosses the block that drops out at the bottom, while Push keeps it
      // apart from the chain, so it is added at the end before comparing.
      if (r.leaving == PushResult::Leaving::AtTheBottom) {
        chain.push_back(r.leavingCell);
      }
      EXPECT_EQ(chain, scene.Chain(slot)) << "slot " << slot;
    }
    BoardState dropped = s;
    const DropResult d = Drop(dropped);
    std::vector<std::pair<Cell, Cell>> moves;
    for (int i = 0; i < d.count; ++i) {
      moves.emplace_back(d.moves[static_cast<std::size_t>(i)].from, d.moves[static_cast<std::size_t>(i)].to);
    }
    EXPECT_EQ(moves, scene.Drops());

    // The oracle's blocks merely stand in a scene. The run listing works on the driver's own
    // board, so the same cells are filled again through PlaceBlock in a second fixture.
    test::BoardFixture f;
    for (int i = 0; i < kCellCount; ++i) {
      if (s.AllCodes()[static_cast<std::size_t>(i)] != kEmptyCode) {
        f.board->PlaceBlock({i % 5, i / 5}, CreateBlock(f.engine(), GameVariant::SinglePlayer,
                                                        CellPosition(i % 5, i / 5), s.AllCodes()[static_cast<std::size_t>(i)]));
      }
    }
    for (int y = 0; y < 5; ++y) {
      // The query has to run the same way as the line, because a run is named by its first cell:
      // rows from the left here, columns from the top below.
      EXPECT_EQ(ListedRuns(f, y), scene.Runs({-1.0f, static_cast<float>(y), 0.0f}, Vector3::Right())) << "row " << y;
    }
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(ListedRuns(f, 5 + x), scene.Runs({static_cast<float>(x), 5.0f, 0.0f}, Vector3::Down())) << "column " << x;
    }
  }
}

}  // namespace
}  // namespace mb
