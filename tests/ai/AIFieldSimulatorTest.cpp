/*
 * Takes the computer opponent's board simulator through its steps: reading the board, pushing a
 * block, dropping loose blocks, finding and pricing runs, and picking the best one. Boards are
 * written as text into a fake host, and the resulting grids are compared in the same notation.
 * Tables of cases feed the push, drop and line tests. One further test holds the line search
 * against a plain second version over 243 generated lines. Entry slots and the lines of found runs
 * share one numbering from 0 to 14 around the board.
 */
#include <gtest/gtest.h>

#include "AITestSupport.h"
#include "ai/AIFieldSimulator.h"

namespace mb {
namespace {

using aitest::BoardText;
using aitest::FakeTurnHost;
using aitest::ParseBoard;
using aitest::RenderField;
using aitest::Rows;

class AIFieldSimulatorTest : public ::testing::Test {
 protected:
  // The text has to reach the host first: GetFieldData takes no board and reads what the host
  // holds at the time of the call.
  FieldData Field(const BoardText& text) {
    host.Cells = ParseBoard(text);
    return simulator.GetFieldData();
  }

  // Must stay declared before simulator, which is built from it, as members are constructed in
  // order of declaration. Tests also change the host later and expect the simulator to notice.
  FakeTurnHost host;
  AIFieldSimulator simulator{host};
};

// The text lists the top row first, so "3...." is row 1 and "01..6" is row 0. At takes the column,
// then the row.
TEST_F(AIFieldSimulatorTest, ReadsTheBoardCellByCell) {
  const FieldData field = Field({".....", ".....", ".....", "3....", "01..6"});
  EXPECT_EQ(field.At(0, 0), 0);
  EXPECT_EQ(field.At(1, 0), 1);
  EXPECT_EQ(field.At(4, 0), 6);
  EXPECT_EQ(field.At(0, 1), 3);
  EXPECT_EQ(field.At(2, 0), kEmptyCode);
  EXPECT_EQ(field.At(1, 1), kEmptyCode);
}

// The push turns the copy's 01234 into 50123, then Set puts 6 into column 1, which gives 56123.
// Cells shared with the original would show up in the first comparison.
TEST_F(AIFieldSimulatorTest, ACopyOwnsItsCells) {
  const FieldData original = Field({".....", ".....", ".....", ".....", "01234"});
  FieldData copy = AIFieldSimulator::CopyField(original);
  AIFieldSimulator::PushRow(copy, 0, CheckBlock(Vector3::Zero(), 5));
  copy.Set(1, 0, 6);
  EXPECT_EQ(RenderField(original), Rows({".....", ".....", ".....", ".....", "01234"}));
  EXPECT_EQ(RenderField(copy), Rows({".....", ".....", ".....", ".....", "56123"}));
}

// Slots 0 to 4 enter that row from the left, slots 5 to 9 enter column Slot - 5 from the top, and
// slots 10 to 14 enter row 14 - Slot from the right. Slot 12 is therefore row 2 from the right.
struct PushCase {
  const char* Name;
  BoardText Before;
  int Slot;
  BoardText After;  // the pushed block is type 5 in every case
};

// GoogleTest finds this function through the namespace of PushCase, so the two must stay together.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const PushCase& c, std::ostream* out) { *out << c.Name; }

class PushRowTest : public AIFieldSimulatorTest, public ::testing::WithParamInterface<PushCase> {};

// The chain is the unbroken line of blocks from the entry cell inwards, and it moves one cell. The
// first gap takes its last block: 01.23 pushed from the left becomes 50123, with 2 and 3 unmoved.
// With no gap the block at the far edge is lost.
TEST_P(PushRowTest, MovesOnlyTheChainFromTheEntryCell) {
  const PushCase& c = GetParam();
  FieldData field = Field(c.Before);
  AIFieldSimulator::PushRow(field, c.Slot, CheckBlock(Vector3::Zero(), 5));
  EXPECT_EQ(RenderField(field), Rows(c.After)) << c.Name;
}

// Rows may float here: the push alone does not drop.
const PushCase kPushCases[] = {
    {"gap absorbs the chain from the left",
     {".....", ".....", "01.23", ".....", "....."},
     2,
     {".....", ".....", "50123", ".....", "....."}},
    {"full row from the left loses column 4",
     {".....", ".....", ".....", ".....", "01234"},
     0,
     {".....", ".....", ".....", ".....", "50123"}},
    {"full row from the right loses column 0",
     {".....", ".....", ".....", ".....", "01234"},
     14,
     {".....", ".....", ".....", ".....", "12345"}},
    {"only column 0 empty, from the right, loses none",
     {".....", ".....", ".....", ".1234", "....."},
     13,
     {".....", ".....", ".....", "12345", "....."}},
    {"gap at column 4, from the left",
     {".....", "0123.", ".....", ".....", "....."},
     3,
     {".....", "50123", ".....", ".....", "....."}},
    {"gap at column 1, from the right",
     {"0.123", ".....", ".....", ".....", "....."},
     10,
     {"01235", ".....", ".....", ".....", "....."}},
    {"gap at column 2, from the right",
     {".....", ".....", "01.23", ".....", "....."},
     12,
     {".....", ".....", "01235", ".....", "....."}},
    {"empty entry cell from the left moves nothing else",
     {".....", ".....", ".1.2.", ".....", "....."},
     2,
     {".....", ".....", "51.2.", ".....", "....."}},
    {"empty entry cell from the right moves nothing else",
     {".....", ".....", "12.2.", ".....", "....."},
     12,
     {".....", ".....", "12.25", ".....", "....."}},
    {"full column from the top loses row 0",
     {".0...", ".1...", ".2...", ".3...", ".4..."},
     6,
     {".5...", ".0...", ".1...", ".2...", ".3..."}},
    {"column with an empty top cell takes the block at row 4",
     {".....", ".....", ".....", "...1.", "...2."},
     8,
     {"...5.", ".....", ".....", "...1.", "...2."}},
    {"slot above 14 changes nothing",
     {".....", ".....", ".....", ".....", "01234"},
     15,
     {".....", ".....", ".....", ".....", "01234"}},
    {"negative slot changes nothing",
     {".....", ".....", ".....", ".....", "01234"},
     -1,
     {".....", ".....", ".....", ".....", "01234"}},
};

// NameOf builds the test names from Name, with '_' for anything but letters and digits. Names must
// still differ after that, since GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Slots, PushRowTest, ::testing::ValuesIn(kPushCases),
                         aitest::NameOf<PushCase>);

struct DropCase {
  const char* Name;
  BoardText Before;
  BoardText After;
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.Name; }

class DropTest : public AIFieldSimulatorTest, public ::testing::WithParamInterface<DropCase> {};

// Columns are packed separately. In the last case column 0 holds 2, 1 and 0 in rows 0, 2 and 4 and
// ends with them in rows 0, 1 and 2.
TEST_P(DropTest, PacksEveryColumnFromRowZeroInOrder) {
  const DropCase& c = GetParam();
  FieldData field = Field(c.Before);
  AIFieldSimulator::DropFieldBlocks(field);
  EXPECT_EQ(RenderField(field), Rows(c.After)) << c.Name;
}

const DropCase kDropCases[] = {
    {"packed board stays",
     {".....", ".....", "1....", "2.3..", "45666"},
     {".....", ".....", "1....", "2.3..", "45666"}},
    {"block at row 4 falls onto the stack",
     {"...5.", ".....", ".....", "...1.", "...2."},
     {".....", ".....", "...5.", "...1.", "...2."}},
    {"block on an empty column falls to row 0",
     {".....", "5....", ".....", ".....", "....."},
     {".....", ".....", ".....", ".....", "5...."}},
    {"holes close in the former order",
     {"0....", ".....", "1...4", ".....", "2...3"},
     {".....", ".....", "0....", "1...4", "2...3"}},
};

INSTANTIATE_TEST_SUITE_P(Columns, DropTest, ::testing::ValuesIn(kDropCases),
                         aitest::NameOf<DropCase>);

// A simulated move needs both calls in this order: the push leaves the block floating in row 3,
// and the drop then brings it down to row 1, on top of the 3.
TEST_F(AIFieldSimulatorTest, PushedBlockWithAnEmptyEntryCellFallsToTheStack) {
  FieldData field = Field({".....", ".....", ".....", ".....", "3...."});
  AIFieldSimulator::PushRow(field, 3, CheckBlock(Vector3::Zero(), 5));
  AIFieldSimulator::DropFieldBlocks(field);
  EXPECT_EQ(RenderField(field), Rows({".....", ".....", ".....", "5....", "3...."}));
}

struct LineCase {
  const char* Line;  // five cells in reading order
  int Type;          // -1: no run
  int Count;
  int Points;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.Line; }

class CheckRowTest : public AIFieldSimulatorTest, public ::testing::WithParamInterface<LineCase> {};

// Five cells have room for only one run of three or more, so a single optional result is enough.
TEST_P(CheckRowTest, ReportsTheOneRunOfTheLineWhole) {
  const LineCase& c = GetParam();
  FieldLine line{};
  for (int i = 0; i < kFieldSize; ++i) {
    line[static_cast<std::size_t>(i)] = c.Line[i] == '.' ? kEmptyCode : c.Line[i] - '0';
  }
  // 9 and 4 have no bearing on the expected run. They are passed in to be found again in
  // InsertIndex and ComboIndex below.
  const std::optional<CheckCombo> combo = simulator.CheckRow(line, 9, 4);
  if (c.Type < 0) {
    EXPECT_FALSE(combo) << c.Line;
    return;
  }
  // ASSERT leaves the test on failure, so the lines below never dereference an empty result.
  ASSERT_TRUE(combo) << c.Line;
  EXPECT_EQ(combo->Type, c.Type) << c.Line;
  EXPECT_EQ(combo->Count, c.Count) << c.Line;
  EXPECT_EQ(combo->Points, c.Points) << c.Line;
  EXPECT_EQ(combo->InsertIndex, 9);
  EXPECT_EQ(combo->ComboIndex, 4);
}

// The price grows with Count - 2: 00000 gives 150 * 3 = 450 and 66665 gives 10 * 2 = 20. Where
// Type is -1 the test returns early, and Count and Points are not read.
const LineCase kLineCases[] = {
    {"11222", 2, 3, 70}, {"00000", 0, 5, 450}, {"0.000", 0, 3, 150}, {"66665", 6, 4, 20},
    {"56666", 6, 4, 20}, {"33311", 3, 3, 40},  {"00.00", -1, 0, 0},  {"01010", -1, 0, 0},
    {".....", -1, 0, 0}, {"2.2.2", -1, 0, 0},
};

// LineCase has no Name for NameOf to read, so the line itself becomes the test name: "0.000" turns
// into 0_000.
INSTANTIATE_TEST_SUITE_P(Lines, CheckRowTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& param) {
                           return aitest::TestName(param.param.Line);
                         });

// The line rule as the game states it: from each start in turn, count equal neighbours; the
// first start reaching three gives the run.
std::optional<std::pair<int, int>> RunByEveryStart(const FieldLine& row) {
  // The first start to reach three is the left end of the run, so j is its whole length. In 11222
  // start 0 stops at two, start 1 at one, and start 2 reaches three.
  for (int s = 0; s < 4; ++s) {
    int j = 1;
    int type = -1;
    const auto at = [&row](int i) { return row[static_cast<std::size_t>(i)]; };
    // The bound comes first so that no cell beyond 4 is read. The check for empty keeps
    // neighbouring gaps from counting as a run.
    while (s + j <= 4 && at(s + j - 1) != kEmptyCode && at(s + j - 1) == at(s + j)) {
      type = at(s + j);
      ++j;
    }
    if (j >= 3) {
      return std::make_pair(type, j);
    }
  }
  return std::nullopt;
}

TEST_F(AIFieldSimulatorTest, EveryLineOfThreeKindsMatchesTheStartByStartRule) {
  for (int code = 0; code < 243; ++code) {  // 3^5: empty, Diamant or Coin in each cell
    FieldLine line{};
    std::string text;
    for (int i = 0, rest = code; i < kFieldSize; ++i, rest /= 3) {
      line[static_cast<std::size_t>(i)] = rest % 3 == 0 ? kEmptyCode : rest % 3 - 1;
      text += rest % 3 == 0 ? '.' : static_cast<char>('0' + rest % 3 - 1);
    }
    const auto expected = RunByEveryStart(line);
    const auto combo = simulator.CheckRow(line, -1, 0);
    ASSERT_EQ(combo.has_value(), expected.has_value()) << text;
    if (combo) {
      EXPECT_EQ(combo->Type, expected->first) << text;
      EXPECT_EQ(combo->Count, expected->second) << text;
    }
  }
}

struct PriceCase {
  float Multiplier;
  int Id;
  int Count;
  int Points;
};

// Rounding comes before the length is applied: 10 * 1.25 = 12.5 rounds to 12, and a run of four
// gives 12 * 2 = 24, not 25. A count of 6, longer than a line, gets the price of three.
TEST_F(AIFieldSimulatorTest, PricesWithTheCurrentMultiplierHalvesToEven) {
  const PriceCase cases[] = {{1.0f, 0, 3, 150}, {1.0f, 0, 4, 300}, {1.0f, 0, 5, 450},
                             {1.0f, 6, 3, 10},  {1.0f, 6, 5, 30},  {1.25f, 6, 3, 12},
                             {1.25f, 6, 4, 24}, {1.5f, 2, 3, 105}, {1.0f, 1, 6, 100}};
  for (const PriceCase& c : cases) {
    host.Multiplier = c.Multiplier;
    EXPECT_EQ(simulator.CalculatePoints(c.Id, c.Count), c.Points)
        << "id " << c.Id << " count " << c.Count << " x" << c.Multiplier;
  }
  EXPECT_TRUE(host.Errors.empty());
}

// The fake host collects error lines in order, and their text is compared character for character.
TEST_F(AIFieldSimulatorTest, UnknownTypesPriceZeroAndAreLogged) {
  EXPECT_EQ(simulator.CalculatePoints(7, 3), 0);
  EXPECT_EQ(simulator.CalculatePoints(-1, 4), 0);
  EXPECT_EQ(host.Errors, (std::vector<std::string>{"CalculatePoints: Unkown ID: 7",
                                                   "CalculatePoints: Unkown ID: -1"}));
}

TEST_F(AIFieldSimulatorTest, HorizontalRunsAreListedTwiceAfterAPushOnceOtherwise) {
  // A run of three Star in row 1 and one of three Coin in column 3.
  const FieldData field = Field({".....", "...1.", "...1.", "2221.", "45634"});
  ComboList listed;
  simulator.CheckFieldCombos(field, listed, 11, false);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].ComboIndex, 1);
  EXPECT_EQ(listed[1].ComboIndex, 8);
  EXPECT_EQ(listed[2].ComboIndex, 13);
  EXPECT_TRUE(AIFieldSimulator::CompareCombo(listed[0], CheckCombo(11, 2, 70, 3, 1)));
  EXPECT_EQ(listed[1].Type, 1);
  EXPECT_EQ(listed[2].Type, 2);
  EXPECT_EQ(listed[2].Points, listed[0].Points);
  for (const CheckCombo& combo : listed) {
    EXPECT_EQ(combo.InsertIndex, 11);
  }

  // Without a push each run is listed once and its slot is -1, so the sum counts each price once:
  // 70 + 100 = 170.
  const ComboList standing = simulator.GetFieldCombos(field);
  ASSERT_EQ(standing.size(), 2u);
  EXPECT_EQ(standing[0].ComboIndex, 1);
  EXPECT_EQ(standing[1].ComboIndex, 8);
  EXPECT_EQ(standing[0].InsertIndex, -1);
  EXPECT_EQ(AIFieldSimulator::GetCombosPointSum(standing), 170);
}

TEST_F(AIFieldSimulatorTest, TurnCombosTagEveryRunWithItsSlotAndLeaveTheBoard) {
  // A Star fits between the pair only from the left (slot 0) or dropped into column 2 (slot 7).
  const FieldData field = Field({".....", ".....", ".....", ".....", "22..."});
  ComboList combos;
  simulator.GetTurnCombos(field, combos, 2);
  ASSERT_EQ(combos.size(), 4u);
  const int expected[][2] = {{0, 0}, {0, 14}, {7, 0}, {7, 14}};  // slot, line
  for (std::size_t i = 0; i < combos.size(); ++i) {
    EXPECT_EQ(combos[i].InsertIndex, expected[i][0]) << i;
    EXPECT_EQ(combos[i].ComboIndex, expected[i][1]) << i;
    EXPECT_EQ(combos[i].Count, 3) << i;
  }
  EXPECT_EQ(AIFieldSimulator::FindBestComboFieldIndex(combos), 0);
  EXPECT_EQ(RenderField(field), Rows({".....", ".....", ".....", ".....", "22..."}));
}

// BestIndex is a position in the list, BestSlot the InsertIndex found there. A slot of -1 can mean
// either no winner or a run on an unpushed board; only the position tells them apart.
struct BestCase {
  const char* Name;
  std::vector<std::pair<int, int>> Runs;  // InsertIndex, Points
  int BestIndex;
  int BestSlot;
};

TEST(AIFieldSimulatorBest, FirstStrictlyHighestRunWins) {
  const BestCase cases[] = {
      {"empty list", {}, -1, -1},
      {"nothing above 0 points", {{3, 0}, {4, 0}}, -1, -1},
      {"tie goes to the first listed", {{3, 70}, {5, 70}}, 0, 3},
      {"later higher run wins", {{3, 40}, {5, 70}, {2, 70}}, 1, 5},
      {"best run of an unpushed board has no slot", {{-1, 70}, {2, 40}}, 0, -1},
  };
  for (const BestCase& c : cases) {
    ComboList list;
    for (auto [slot, points] : c.Runs) {
      // Type, count and line are the same for every run, so only slot and points can decide.
      list.emplace_back(slot, 2, points, 3, 0);
    }
    EXPECT_EQ(AIFieldSimulator::FindBestComboIndex(list), c.BestIndex) << c.Name;
    EXPECT_EQ(AIFieldSimulator::FindBestComboFieldIndex(list), c.BestSlot) << c.Name;
  }
}

TEST(AIFieldSimulatorCompare, IgnoresOnlyTheSlot) {
  const CheckCombo base(3, 2, 70, 3, 1);
  EXPECT_TRUE(AIFieldSimulator::CompareCombo(base, CheckCombo(9, 2, 70, 3, 1)));
  EXPECT_FALSE(AIFieldSimulator::CompareCombo(base, CheckCombo(3, 2, 70, 3, 13)));
  EXPECT_FALSE(AIFieldSimulator::CompareCombo(base, CheckCombo(3, 2, 140, 4, 1)));
  EXPECT_FALSE(AIFieldSimulator::CompareCombo(base, CheckCombo(3, 1, 70, 3, 1)));
}

}  // namespace
}  // namespace mb
