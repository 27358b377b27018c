#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "AITestSupport.h"
#include "ai/AITurnLogic.h"

namespace mb {
namespace {

using aitest::BoardText;
using aitest::FakeTurnHost;
using aitest::ParseBoard;
using Action = FakeTurnHost::Action;

constexpr float kFrame = 1.0f / 60.0f;

class AITurnLogicTest : public ::testing::Test {
 protected:
  void SetBoard(const BoardText& text) { host.Cells = ParseBoard(text); }

  // One computer turn as the board driver runs it: the opponent is asked every frame while the
  // timer runs; when the turn time is up the driver pushes the waiting block itself.
  void PlayTurn(int insertType, float turnTime = 10.0f) {
    host.TimerRunning = true;
    const float turnOverTime = host.Now + turnTime;
    for (int frame = 0; frame < 12 * 60; ++frame) {
      if (host.TimerRunning && host.Now >= turnOverTime) {
        host.TimerRunning = false;
        ++driverPushes;
      }
      if (host.TimerRunning) {
        logic.UpdateTurn(insertType);
      }
      logic.FrameStep();
      host.Now += kFrame;
    }
  }

  std::vector<Action> ActionsSince(std::size_t first) const {
    return std::vector<Action>(host.Actions.begin() + static_cast<std::ptrdiff_t>(first),
                               host.Actions.end());
  }

  FakeTurnHost host{1};
  AITurnLogic logic{host};
  int driverPushes = 0;
};

// Boards where the decision at full skill is known. Codes: 0 Diamant ... 6 Traube.
struct DecisionCase {
  const char* Name;
  BoardText Board;
  int InsertType;
  int PreviewType;
  std::set<int> Slots;      // every slot the decision may take
  bool OpponentRunsListed;  // the counter check ran and found runs for the other side
};

void PrintTo(const DecisionCase& c, std::ostream* out) { *out << c.Name; }

const std::set<int> kAllButZeroSixSeven = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14};

const DecisionCase kDecisionCases[] = {
    // Star fits the pair from slot 0 or 7 (ties to the lower); the reply is worth only 10.
    {"own best kept when the reply is cheaper", {".....", ".....", ".....", ".....", "22.66"},
     2, 6, {0}, true},
    {"equal best points keep the own best", {".....", ".....", ".....", ".....", "22.66"},
     2, 2, {0}, true},
    // Own best is the 70 of slot 8; the Coin could answer with 100 (column 0), and only slot 0
    // leaves it no run at all.
    {"counter move drops the own best", {".....", ".....", "1...5", "3...2", "122.1"},
     2, 1, {0}, true},
    // Every own move leaves the Coin some run: the default move with the cheapest answer.
    {"no counter move gives the default move", {".....", ".2...", "12...", "23003", "11455"},
     2, 1, {0}, true},
    // Nobody can make a run now; slots 0, 6 and 7 would hand the other side an Orange run.
    {"no runs anywhere gives a move that leaves no answer",
     {".....", ".....", ".....", "1..61", "5..52"}, 5, 4, kAllButZeroSixSeven, false},
    // A Coin run stands: slots 0 and 8 lengthen it to four, ties to the higher slot.
    {"standing run takes the highest total", {".....", ".....", ".....", ".....", "111.."},
     1, 1, {8}, false},
    {"standing run with equal totals takes slot 14", {".....", ".....", ".....", ".....", "111.."},
     6, 1, {14}, false},
};

class DecisionTest : public AITurnLogicTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(DecisionTest, FullSkillAlwaysPlaysTheKnownMove) {
  const DecisionCase& c = GetParam();
  SetBoard(c.Board);
  host.PreviewType = c.PreviewType;
  logic.DifficultyFactor = 1.0f;
  for (std::uint64_t seed = 0; seed < 12; ++seed) {
    host.Random.Seed(seed);
    logic.InitialTurnDone = false;
    logic.OpponentFieldCombos.clear();
    logic.UpdateTurn(c.InsertType);
    EXPECT_TRUE(c.Slots.count(logic.BestTurnIndex))
        << c.Name << " seed " << seed << " took slot " << logic.BestTurnIndex;
    EXPECT_EQ(!logic.OpponentFieldCombos.empty(), c.OpponentRunsListed) << c.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, DecisionTest, ::testing::ValuesIn(kDecisionCases),
                         aitest::NameOf<DecisionCase>);

TEST_F(AITurnLogicTest, CounterPathPieces) {
  host.Random.Seed(3);
  CheckBlock coin;
  coin.Type = 1;

  SetBoard({".....", ".....", "1...5", "3...2", "122.1"});
  EXPECT_EQ(logic.GetBestTurn(2), 8);
  ComboList coinRuns;
  logic.GetTurnCombos(logic.GetFieldData(), coinRuns, coin.Type);
  const auto verdict = logic.CompareToOpponentCombos(logic.FieldCombos, coinRuns);
  EXPECT_EQ(verdict.Verdict, 1);
  EXPECT_EQ(verdict.Slot, 1);  // the Coin closes column 0 from the left
  EXPECT_EQ(verdict.Points, 100);
  EXPECT_EQ(coinRuns[static_cast<std::size_t>(verdict.Position)].Points, 100);
  EXPECT_EQ(logic.CalculateConterTurn(2, coin), 0);

  SetBoard({".....", ".2...", "12...", "23003", "11455"});
  EXPECT_EQ(logic.CalculateConterTurn(2, coin), -1);
  const auto records = logic.GetReplyRecords(2, coin);
  EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), [](const auto& x, const auto& y) {
    return x.LowestPoints < y.LowestPoints || (x.LowestPoints == y.LowestPoints && x.Slot < y.Slot);
  }));
  EXPECT_EQ(logic.FindDefaultTurn(2, coin), records.front().Slot);

  // Equal points on both sides leave the verdict at -1 with nothing else filled in.
  const ComboList seventy = {CheckCombo(4, 2, 70, 3, 0)};
  const auto tie = logic.CompareToOpponentCombos(seventy, {CheckCombo(9, 2, 70, 3, 5)});
  EXPECT_EQ(tie.Verdict, -1);
  EXPECT_EQ(tie.Slot, -1);
  EXPECT_EQ(tie.Points, 0);
  EXPECT_EQ(tie.Position, -1);
  EXPECT_EQ(logic.CompareToOpponentCombos({}, {}).Verdict, -1);
}

TEST_F(AITurnLogicTest, FullFactorPassesBothTestsEveryTime) {
  logic.DifficultyFactor = 1.0f;
  for (int i = 0; i < 2000; ++i) {
    ASSERT_TRUE(logic.UseOptimalTurn(1.0f));
  }
}

TEST_F(AITurnLogicTest, SkillTestFollowsTheFactor) {
  // With a standing Coin run the skilled move is always slot 8; an unskilled one is random.
  SetBoard({".....", ".....", ".....", ".....", "111.."});
  const std::pair<float, double> factors[] = {{0.0f, 0.5}, {0.17f, 0.585}, {0.5f, 0.75}};
  for (auto [factor, skilled] : factors) {
    logic.DifficultyFactor = factor;
    int best = 0;
    constexpr int kTurns = 2000;
    for (int i = 0; i < kTurns; ++i) {
      logic.InitialTurnDone = false;
      logic.UpdateTurn(1);
      best += logic.BestTurnIndex == 8 ? 1 : 0;
    }
    const double expected = skilled + (1.0 - skilled) / 15.0;
    EXPECT_NEAR(static_cast<double>(best) / kTurns, expected, 0.04) << "factor " << factor;
  }
}

TEST_F(AITurnLogicTest, DecidesOnceATurnHoweverOftenAsked) {
  SetBoard({".....", ".....", ".....", ".....", "22.66"});
  logic.UpdateTurn(2);
  const int slot = logic.BestTurnIndex;
  const float showAt = logic.SetBlockTime;
  RandomSource untouched = host.Random;
  host.Now = 1.0f;
  logic.UpdateTurn(2);
  EXPECT_EQ(logic.BestTurnIndex, slot);
  EXPECT_EQ(logic.SetBlockTime, showAt);
  EXPECT_EQ(host.Random.Range(0.0f, 1.0f), untouched.Range(0.0f, 1.0f));
}

TEST_F(AITurnLogicTest, PlainMatchShowsAfterThreeToFourAndAHalfSecondsThenPushes) {
  for (int turn = 0; turn < 200; ++turn) {
    const std::size_t first = host.Actions.size();
    const float start = host.Now;
    PlayTurn(3);
    const auto actions = ActionsSince(first);
    ASSERT_EQ(actions.size(), 2u) << "turn " << turn;
    EXPECT_EQ(logic.TurnStartTime, start);
    EXPECT_EQ(logic.RandomSelectionTime, 0.0f);
    EXPECT_GE(logic.SetBlockTime - start, 3.0f);
    EXPECT_LE(logic.SetBlockTime - start, 4.5f);
    EXPECT_GE(logic.ExecuteTime - logic.SetBlockTime, 0.5f);
    EXPECT_LE(logic.ExecuteTime - logic.SetBlockTime, 1.5f);
    EXPECT_EQ(actions[0].What, Action::Show);
    EXPECT_EQ(actions[1].What, Action::Push);
    EXPECT_EQ(actions[0].Slot, logic.BestTurnIndex);
    EXPECT_EQ(actions[1].Slot, logic.BestTurnIndex);
    // Each happens in the first frame at or after its moment.
    EXPECT_GE(actions[0].Time, logic.SetBlockTime);
    EXPECT_LT(actions[0].Time, logic.SetBlockTime + kFrame * 1.01f);
    EXPECT_GE(actions[1].Time, logic.ExecuteTime);
    EXPECT_LT(actions[1].Time, logic.ExecuteTime + kFrame * 1.01f);
  }
  EXPECT_EQ(driverPushes, 0);
}

TEST_F(AITurnLogicTest, InventedOpponentFeintsAboutOneTurnInFive) {
  host.Dummy = true;
  constexpr int kTurns = 400;
  int feints = 0;
  for (int turn = 0; turn < kTurns; ++turn) {
    const std::size_t first = host.Actions.size();
    host.TimerRunning = true;
    const float start = host.Now;
    logic.UpdateTurn(3);
    const float feintAt = logic.RandomSelectionTime;
    PlayTurn(3);
    const auto actions = ActionsSince(first);
    const float shown = logic.SetBlockTime - start;
    if (feintAt > 0.0f) {
      ++feints;
      EXPECT_GE(feintAt - start, 1.0f);
      EXPECT_LE(feintAt - start, 2.75f);
      EXPECT_GE(shown, 4.0f);
      EXPECT_LE(shown, 5.5f);
      ASSERT_EQ(actions.size(), 3u);
      EXPECT_EQ(actions[0].What, Action::Show);
      EXPECT_GE(actions[0].Time, feintAt);
      EXPECT_LT(actions[0].Time, feintAt + kFrame * 1.01f);
    } else {
      EXPECT_GE(shown, 1.0f);
      EXPECT_LE(shown, 2.5f);
      ASSERT_EQ(actions.size(), 2u);
    }
    EXPECT_EQ(actions.back().What, Action::Push);
    EXPECT_EQ(actions.back().Slot, logic.BestTurnIndex);
    EXPECT_EQ(actions[actions.size() - 2].Slot, logic.BestTurnIndex);
  }
  EXPECT_NEAR(static_cast<double>(feints) / kTurns, 0.2, 0.06);
  EXPECT_EQ(driverPushes, 0);
}

TEST_F(AITurnLogicTest, ALateFrameShowsAndPushesAtOnce) {
  logic.UpdateTurn(3);
  host.Now = logic.ExecuteTime + 2.0f;
  logic.FrameStep();
  ASSERT_EQ(host.Actions.size(), 2u);
  EXPECT_EQ(host.Actions[0].What, Action::Show);
  EXPECT_EQ(host.Actions[1].What, Action::Push);
  EXPECT_FALSE(logic.InitialTurnDone);
}

TEST_F(AITurnLogicTest, APendingFeintHoldsBackEverythingElseForItsFrame) {
  host.Dummy = true;
  do {
    logic.InitialTurnDone = false;
    logic.UpdateTurn(3);
  } while (logic.RandomSelectionTime <= 0.0f);
  host.Now = logic.ExecuteTime + 1.0f;
  logic.FrameStep();
  ASSERT_EQ(host.Actions.size(), 1u);
  EXPECT_EQ(host.Actions[0].What, Action::Show);
  logic.FrameStep();
  ASSERT_EQ(host.Actions.size(), 3u);
  EXPECT_EQ(host.Actions[1].Slot, logic.BestTurnIndex);
  EXPECT_EQ(host.Actions[2].What, Action::Push);
}

struct TimeOutCase {
  const char* Name;
  bool Dummy;
  float TurnTime;  // shorter than the opponent's own delays
  int ShowsBeforeTimeOut;
};

void PrintTo(const TimeOutCase& c, std::ostream* out) { *out << c.Name; }

class TimeOutTest : public AITurnLogicTest, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(TimeOutTest, NeverPushesAfterTheDriverDid) {
  const TimeOutCase& c = GetParam();
  host.Dummy = c.Dummy;
  // Longest plain delay: 4.5 s to show, then 1.5 s more before the push.
  logic.SetBlockDelayMin = logic.SetBlockDelayMax = 4.5f;
  logic.ExecuteDelayMin = logic.ExecuteDelayMax = 1.5f;
  constexpr int kTimedOutTurns = 10;
  for (int turn = 0; turn < kTimedOutTurns; ++turn) {
    PlayTurn(3, c.TurnTime);
  }
  EXPECT_EQ(driverPushes, kTimedOutTurns) << c.Name;
  EXPECT_EQ(host.PushCount(), 0) << c.Name;
  EXPECT_EQ(static_cast<int>(host.Actions.size()), c.ShowsBeforeTimeOut * kTimedOutTurns) << c.Name;
  EXPECT_FALSE(logic.InitialTurnDone) << c.Name;

  // A turn with time enough is decided afresh and pushed exactly once.
  const std::size_t first = host.Actions.size();
  const float start = host.Now;
  PlayTurn(3);
  EXPECT_EQ(logic.TurnStartTime, start) << c.Name;
  EXPECT_EQ(host.PushCount(), 1) << c.Name;
  EXPECT_EQ(host.Actions.back().What, Action::Push) << c.Name;
  EXPECT_GE(host.Actions.back().Time, logic.ExecuteTime) << c.Name;
  EXPECT_GT(host.Actions.size(), first) << c.Name;
  EXPECT_EQ(driverPushes, kTimedOutTurns) << c.Name;
}

const TimeOutCase kTimeOutCases[] = {
    {"time out before the slot is shown", false, 2.0f, 0},
    {"time out between showing and pushing", false, 5.0f, 1},
    // Runs out before any feint (1.0 s at the earliest), also with one pending.
    {"time out of an invented opponent", true, 0.9f, 0},
};

INSTANTIATE_TEST_SUITE_P(Turns, TimeOutTest, ::testing::ValuesIn(kTimeOutCases),
                         aitest::NameOf<TimeOutCase>);

}  // namespace
}  // namespace mb

namespace mb {
namespace {

// Reply records asked for twice in one decision come from memory; a changed board, block or
// multiplier is searched anew, and the answers are those of a fresh search.
TEST(ReplyRecords, RememberedOnlyWhileNothingTheyDependOnChanged) {
  aitest::FakeTurnHost host;
  host.Cells = aitest::ParseBoard({"34431", "03342", "53314", "34320", "41136"});
  AITurnLogic logic(host);
  CheckBlock star;
  star.Type = 2;
  const auto records = [](const std::vector<AITurnLogic::ReplyRecord>& list) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : list) {
      out.emplace_back(r.Slot, r.LowestPoints);
    }
    return out;
  };
  const auto first = records(logic.GetReplyRecords(4, star));
  EXPECT_EQ(records(logic.GetReplyRecords(4, star)), first);

  AITurnLogic fresh(host);
  host.Multiplier = 1.5f;
  EXPECT_EQ(records(logic.GetReplyRecords(4, star)), records(fresh.GetReplyRecords(4, star)));
  EXPECT_NE(records(logic.GetReplyRecords(4, star)), first) << "priced at the new multiplier";
  host.Cells = aitest::ParseBoard({".....", ".....", "1...5", "3...2", "122.1"});
  AITurnLogic another(host);
  EXPECT_EQ(records(logic.GetReplyRecords(4, star)), records(another.GetReplyRecords(4, star)));
  EXPECT_EQ(records(logic.GetReplyRecords(3, star)), records(another.GetReplyRecords(3, star)));
}

}  // namespace
}  // namespace mb
