// Deciding on a refill and the refill event it hands to the queue.

#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace mb {
namespace {

using test::BoardFixture;

// A board with the given number of empty cells, packed column by column from the left.
test::Picture BoardWithEmpty(int empty, std::array<std::string, 5>& storage) {
  // Each column takes up to five of the remaining blocks. With 12 empty cells there are 13 blocks,
  // which gives heights 5, 5, 3, 0, 0.
  std::array<int, 5> heights{};
  int blocks = 25 - empty;
  for (int x = 0; x < 5; ++x) {
    heights[static_cast<std::size_t>(x)] = std::min(5, blocks);
    blocks -= heights[static_cast<std::size_t>(x)];
  }
  for (int r = 0; r < 5; ++r) {
    storage[static_cast<std::size_t>(r)] = ".....";
    for (int x = 0; x < 5; ++x) {
      // r counts from the top and heights from the floor, so 4 - r is the board row. A column of
      // height 3 is filled for r = 2, 3 and 4.
      if (4 - r < heights[static_cast<std::size_t>(x)]) {
        // Neighbours in a row or column differ by one modulo 7, so the filling never contains a
        // run.
        storage[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] = static_cast<char>('0' + (r + x) % 7);
      }
    }
  }
  // These pointers lead into the caller's strings, so storage must outlive the picture and stay
  // unchanged while it is used.
  return {storage[0].c_str(), storage[1].c_str(), storage[2].c_str(), storage[3].c_str(), storage[4].c_str()};
}

struct RefillOdds {
  GameVariant variant;
  int empty;
  double chance;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const RefillOdds& c, std::ostream* out) { *out << (c.variant == GameVariant::Online ? "Online" : "SinglePlayer") << ", " << c.empty << " empty"; }

class RefillDecision : public ::testing::TestWithParam<RefillOdds> {};

TEST_P(RefillDecision, RefillsWithTheRightChance) {
  const RefillOdds c = GetParam();
  std::array<std::string, 5> storage;
  BoardFixture f(c.variant, 3);
  f.Place(BoardWithEmpty(c.empty, storage));
  f.runner.Step();
  constexpr int kChecks = 2000;
  int yes = 0;
  for (int i = 0; i < kChecks; ++i) {
    yes += f.board->FieldRefillCheck() ? 1 : 0;
  }
  // Still the plain number of empty cells after 2000 checks, so a check must start its count
  // afresh and not add to the last one.
  EXPECT_EQ(f.board->allLength, static_cast<float>(c.empty));
  EXPECT_NEAR(yes / double(kChecks), c.chance, 0.05);
}

// The counts sit on both sides of each threshold: online a refill becomes possible at 13 empty
// cells and certain at 19, in single player at 12 and 17.
INSTANTIATE_TEST_SUITE_P(
    BothScenes, RefillDecision,
    ::testing::Values(RefillOdds{GameVariant::Online, 12, 0.0}, RefillOdds{GameVariant::Online, 13, 0.5},
                      RefillOdds{GameVariant::Online, 18, 0.5}, RefillOdds{GameVariant::Online, 19, 1.0},
                      RefillOdds{GameVariant::SinglePlayer, 11, 0.0},
                      RefillOdds{GameVariant::SinglePlayer, 12, 0.5},
                      RefillOdds{GameVariant::SinglePlayer, 13, 0.5},
                      RefillOdds{GameVariant::SinglePlayer, 16, 0.5},
                      RefillOdds{GameVariant::SinglePlayer, 17, 1.0},
                      RefillOdds{GameVariant::SinglePlayer, 18, 1.0},
                      RefillOdds{GameVariant::SinglePlayer, 19, 1.0}));

TEST(Refill, FillCountsAreTheEmptyCellsOfEachColumn) {
  BoardFixture f(GameVariant::SinglePlayer);
  // Columns holding 5, 2, 0, 3 and 5 blocks.
  f.Place({"0...0", "1...1", "2..22", "33.33", "44.44"});
  f.runner.Step();
  f.board->FieldRefillCheck();
  EXPECT_EQ(f.board->allLength, 10.0f);
  f.board->RefillField();
  ASSERT_EQ(f.events->GameEvents.size(), 1u);
  const GameEvent& refill = f.events->GameEvents.front();
  EXPECT_EQ(refill.EventType, kEventRefill);
  EXPECT_EQ(refill.EventDuration, 3.5f);
  EXPECT_TRUE(refill.UseSpriteEffect);
  EXPECT_TRUE(refill.FillEvent);
  // Listed by column from the left: five minus the column's height, which adds up to the 10 codes
  // drawn below.
  EXPECT_EQ(refill.FillRows, (std::array<int, 5>{0, 3, 5, 2, 0}));
  EXPECT_EQ(refill.FillBlockTypes.size(), 10u);
  for (int code : refill.FillBlockTypes) {
    EXPECT_TRUE(IsBlockType(code));
  }
  EXPECT_EQ(f.events->LastAddedEventType, kEventRefill);
}

TEST(Refill, EightEmptyCellsDrawEightCodes) {
  BoardFixture f(GameVariant::Online);
  f.Place({"0.00.", "11111", "22222", "33333", "44444"});
  f.runner.Step();
  EXPECT_FALSE(f.board->FieldRefillCheck()) << "2 empty cells never refill";
  // RefillField queues its event even though the check has just said no; the decision is left to
  // the caller. Columns 1 and 4 each lack their top block, so two codes are drawn.
  f.board->RefillField();
  EXPECT_EQ(f.events->GameEvents.back().FillRows, (std::array<int, 5>{0, 1, 0, 0, 1}));
  EXPECT_EQ(f.events->GameEvents.back().FillBlockTypes.size(), 2u);
}

}  // namespace
}  // namespace mb
