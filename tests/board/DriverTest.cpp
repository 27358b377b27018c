// The board driver's frame step: presses, the turn timer, time-outs, the win check.

#include <gtest/gtest.h>

#include "board/MatchListener.h"

#include "engine/Animator.h"
#include "engine/UI.h"
#include "events/PointHandler.h"
#include "match/ConditionHandler.h"
#include "support/BoardFixture.h"

namespace mb {
namespace {

using test::BoardFixture;

struct PressCase {
  float x;
  float y;
  int slot;  // -1: keeps the selection
};

TEST(PressZones, MapToSlots) {
  const PressCase cases[] = {
      {2.2f, 7.0f, 7},   {1.8f, 3.0f, 7},   {-1.0f, 2.4f, 2},  {5.2f, 0.4f, 14}, {5.2f, 4.4f, 10},
      {4.5f, 1.0f, 9},   {-0.5f, 1.0f, 5},  {-1.0f, 4.7f, -1}, {5.5f, 4.6f, -1}, {-1.2f, 0.5f, 0},
      {-1.2f, 1.5f, 2},  {5.0f, 2.5f, 12},  {0.5f, 9.0f, 6},   {2.5f, 0.0f, 8},
  };
  for (const PressCase& c : cases) {
    EXPECT_EQ(GameHandler::SlotForPress(c.x, c.y), c.slot) << "(" << c.x << ", " << c.y << ")";
  }
}

class Driver : public ::testing::Test {
 protected:
  Driver() {
    // Two packed rows with no three equal neighbours, so there is nothing to drop or clear while
    // the tests look at input and the timer.
    f.Place({".....", ".....", ".....", "12121", "21212"});
    f.runner.Step();
    f.match->TurnTimeText = &f.handlerObject->AddComponent<UIText>();
  }

  // Queues the press and runs the one frame that handles it, so the effects can be checked right
  // after the call.
  void Press(float x, float y) {
    f.PressAt(x, y);
    f.runner.Step();
  }

  BoardFixture f;
};

TEST_F(Driver, FirstPressSelectsSecondPressOnTheSameSlotPushes) {
  FieldObject& block = f.BeginTurn(true, 0);
  f.runner.Step();
  Press(-1.0f, 2.4f);
  EXPECT_EQ(f.board->ActiveSelection, 2);
  EXPECT_EQ(block.transform().Position(), SlotPosition(2));
  EXPECT_FALSE(f.board->BlockPushDone);
  // Longer than the 0.175 s for which a press blocks further input; otherwise the second press
  // would be dropped.
  f.runner.RunFor(0.2f);
  Press(-1.2f, 2.1f);  // same slot again
  EXPECT_TRUE(f.board->BlockPushDone);
  EXPECT_TRUE(f.board->PushRow);
  EXPECT_EQ(f.board->InsertslotID, 2);
  EXPECT_FALSE(f.board->CurrentObject);
  EXPECT_EQ(f.PlaysOf("SFX/InsertBlock1"), 1u);
  // A turn without a running timer has a TurnOverTime that is not finite.
  EXPECT_FALSE(std::isfinite(f.match->TurnOverTime)) << "the push stops the timer";
}

TEST_F(Driver, PressOnTheBoardSelectsTheColumnsTopSlotAndPushesWhenAlreadyThere) {
  f.BeginTurn(true, 0);
  f.runner.Step();
  Press(1.8f, 3.0f);  // the block stands on slot 7 already, but nothing is selected yet
  EXPECT_EQ(f.board->ActiveSelection, 7);
  // This is the check that matters for the first press: other tests here read 7 from
  // ActiveSelection without any accepted press, so that value alone does not show a selection.
  EXPECT_FALSE(f.board->BlockPushDone);
  f.runner.RunFor(0.2f);
  Press(1.8f, 3.0f);
  EXPECT_TRUE(f.board->BlockPushDone);
  EXPECT_EQ(f.board->InsertslotID, 7);
}

// A press that maps to -1 is not ignored: it stands for the slot already selected, so it can
// confirm a push at 14.
TEST_F(Driver, CornerPressKeepsTheSelection) {
  FieldObject& block = f.BeginTurn(true, 0);
  f.runner.Step();
  Press(5.2f, 0.4f);
  ASSERT_EQ(f.board->ActiveSelection, 14);
  f.runner.RunFor(0.2f);
  Press(-1.0f, 4.7f);  // beside the top row: keeps slot 14, and the block stands there
  EXPECT_TRUE(f.board->BlockPushDone);
  EXPECT_EQ(f.board->InsertslotID, 14);
  EXPECT_EQ(f.board->LastObject.get(), &block);
}

TEST_F(Driver, IgnoredPressesStillBlockInputForAShortWhile) {
  f.BeginTurn(true, 0);
  f.runner.Step();
  // The three points lie too far right, too far left and below the board. The first pair is
  // spelled out so that the type of the whole list can be deduced.
  for (auto [x, y] : {std::pair{6.0f, 2.0f}, {-1.6f, 2.0f}, {2.0f, -0.5f}}) {
    const float before = f.Clock().time;
    Press(x, y);
    EXPECT_EQ(f.board->ActiveSelection, 7) << x << "," << y;
    // The start time is read before the frame that handles the press, so the tolerance has to
    // cover one step.
    EXPECT_NEAR(f.board->NextInputTime - before, 0.175f, 0.02f);
    f.runner.RunFor(0.2f);
  }
  // Two presses 0.1 s apart count once.
  Press(-1.0f, 1.0f);
  EXPECT_EQ(f.board->ActiveSelection, 1);
  // Press runs a frame of its own, so one step is taken off to put the two presses 0.1 s apart.
  f.runner.RunFor(0.1f - f.runner.StepSeconds());
  Press(-1.0f, 1.0f);
  EXPECT_FALSE(f.board->BlockPushDone);
}

// Tests two separate conditions: first it is not the local player's turn, then it is but the time
// has run out. The 0.2 s wait between them rules out the input pause as the reason for the second
// refusal.
TEST_F(Driver, NoPressesDuringTheOpponentsTurnOrAfterTimeOut) {
  f.BeginTurn(false, 0);
  f.runner.Step();
  Press(-1.0f, 1.0f);
  EXPECT_EQ(f.board->ActiveSelection, 7);
  f.match->MyTurn = true;
  f.match->TurnOver = true;
  f.runner.RunFor(0.2f);
  Press(-1.0f, 1.0f);
  EXPECT_EQ(f.board->ActiveSelection, 7);
}

TEST_F(Driver, TimeOutPushesAtSlotSevenWithoutASelection) {
  f.BeginTurn(true, 3);
  const float start = f.Clock().time;
  // 1200 is a limit on frames that keeps a broken timer from hanging the test; the turn itself
  // lasts 10 s.
  ASSERT_TRUE(f.runner.RunUntil([&] { return f.board->BlockPushDone; }, 1200));
  EXPECT_NEAR(f.Clock().time - start, 10.0f, 0.02f);
  EXPECT_EQ(f.board->InsertslotID, 7);
  EXPECT_TRUE(f.match->TurnOver);
  EXPECT_EQ(f.match->TurnTimeText->text, "0");
  f.runner.Step();
  EXPECT_EQ(f.match->TurnTimeText->text, "") << "no timer, no label";

  const auto beeps = f.runner.audio.PlaysOf("SFX/Beep1");
  ASSERT_EQ(beeps.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Beeps sound with 3, 2 and 1 seconds left: the first at start + 7, so 10 - 7 = 3 for i = 0.
    EXPECT_NEAR(start + 10.0f - beeps[i].time, 3.0f - static_cast<float>(i), 0.02f) << "beep " << i;
    EXPECT_EQ(beeps[i].volume, 0.025f);
  }
}

// One press selects slot 12 without confirming it, and that is enough for the time-out to use it
// in place of slot 7.
TEST_F(Driver, TimeOutPushesAtTheUnconfirmedSelection) {
  f.BeginTurn(true, 3);
  f.runner.Step();
  Press(5.2f, 2.0f);
  ASSERT_EQ(f.board->ActiveSelection, 12);
  ASSERT_TRUE(f.runner.RunUntil([&] { return f.board->BlockPushDone; }, 1200));
  EXPECT_EQ(f.board->InsertslotID, 12);
}

// A selection relayed from the opponent is shown by the same step as a press: the block moves
// there, the match's listeners hear of it, and a time-out pushes at it.
TEST_F(Driver, RelayedSelectionIsShownLikeAPress) {
  // Records the slots in the order they are reported, so both the source and the number of reports
  // can be checked.
  struct Selections : MatchListener {
    std::vector<int> slots;
    void OnSlotSelected(int slot) override { slots.push_back(slot); }
  } heard;
  MatchListeners::Of(f.engine()).Add(heard);
  FieldObject& block = f.BeginTurn(false, 3);
  f.runner.Step();
  f.board->SelectSlot(11);
  EXPECT_EQ(block.transform().Position(), SlotPosition(11));
  EXPECT_EQ(f.board->ActiveSelection, 11);
  f.match->RemoteTurn = false;  // the local turn's press path reports the same way
  f.match->MyTurn = true;
  Press(-1.0f, 1.0f);
  // One entry per selection: 11 came through SelectSlot and 1 through a press.
  EXPECT_EQ(heard.slots, (std::vector<int>{11, 1}));
  f.board->SelectSlot(15);
  EXPECT_EQ(f.board->ActiveSelection, 1) << "no such slot: the selection stays";
  ASSERT_TRUE(f.runner.RunUntil([&] { return f.board->BlockPushDone; }, 1200));
  EXPECT_EQ(f.board->InsertslotID, 1);
  // The listener is a local of this test while the engine belongs to the fixture and outlives it,
  // so it has to leave the list first.
  MatchListeners::Of(f.engine()).Remove(heard);
}

// The label rounds to the nearest second. After 2.6 s about 7.4 remain and it shows 7, which rules
// out rounding up; after 6.3 s about 3.7 remain and it shows 4, which rules out cutting off.
TEST_F(Driver, TimerLabelCountsDownInWholeSeconds) {
  f.BeginTurn(true, 3);
  f.runner.Step();
  EXPECT_EQ(f.match->TurnTimeText->text, "10");
  f.runner.RunFor(2.6f);
  EXPECT_EQ(f.match->TurnTimeText->text, "7");
  f.runner.RunFor(3.7f);
  EXPECT_EQ(f.match->TurnTimeText->text, "4");
}

// The timer does not depend on MyTurn here: a turn that is not the local player's also ends with a
// push at slot 7.
TEST_F(Driver, SinglePlayerComputerTurnTimesOutToo) {
  f.BeginTurn(false, 3);
  ASSERT_TRUE(f.runner.RunUntil([&] { return f.board->BlockPushDone; }, 1200));
  EXPECT_EQ(f.board->InsertslotID, 7);
}

TEST_F(Driver, SettledTurnsMarkTheRightSideDone) {
  f.BeginTurn(true, 4);
  f.board->UpdateTurn(0, true);
  // Stops at whichever comes first, the turn marked done or the field refilled; by then the local
  // turn has to be over.
  ASSERT_TRUE(f.runner.RunUntil([&] { return f.match->MyTurnDone || f.board->FieldRefilled; }, 600));
  EXPECT_FALSE(f.match->MyTurn);
}

// A negative pointDelta is a lead of the local player. For undecided cases the event type and the
// triggers are placeholders that the test does not read.
struct WinCase {
  float pointDelta;
  bool decided;
  int eventType;
  const char* localTrigger;
  const char* remoteTrigger;
};

// The margin is 1.0 and counts as reached at exactly that value: -1.0 wins and 1.0 loses, while
// -0.99 decides nothing. Each case gets its own fixture, so events from one verdict cannot show up
// in the next.
TEST(WinCheck, LeadOfTheWinningMarginDecides) {
  const WinCase cases[] = {{-1.0f, true, kEventWon, "win", "loose"},
                           {1.0f, true, kEventLost, "loose", "win"},
                           {-0.99f, false, -1, nullptr, nullptr},
                           {0.5f, false, -1, nullptr, nullptr}};
  for (const WinCase& c : cases) {
    BoardFixture f;
    f.runner.Step();
    auto& condition = f.handlerObject->AddComponent<SP_ConditionHandler>();
    condition.localape = &f.engine().World().Create("localape").AddComponent<Animator>();
    condition.remoteape = &f.engine().World().Create("remoteape").AddComponent<Animator>();
    f.board->conditionHandler = &condition;
    condition.PointDelta = c.pointDelta;
    EXPECT_EQ(f.board->CheckWinCondition(), c.decided) << c.pointDelta;
    if (!c.decided) {
      EXPECT_TRUE(f.events->GameEvents.empty());
      continue;
    }
    ASSERT_EQ(f.events->GameEvents.size(), 1u);
    EXPECT_EQ(f.events->GameEvents.front().EventType, c.eventType);
    EXPECT_EQ(f.events->GameEvents.front().EventDuration, 8.0f);
    EXPECT_EQ(*condition.localape->LastTrigger(), c.localTrigger);
    EXPECT_EQ(*condition.remoteape->LastTrigger(), c.remoteTrigger);

    f.match->GameReady = false;
    // PointDelta still holds a deciding value here, so the false comes from GameReady alone.
    EXPECT_FALSE(f.board->CheckWinCondition()) << "no verdict once the match has stopped";
  }
}

// Two calls must send one trigger each, in turn, and leave the flag as it was at the start.
TEST(PointTable, TogglesOpenAndClose) {
  BoardFixture f;
  auto& panel = f.engine().World().Create("PointTable").AddComponent<Animator>();
  f.board->PointTableObject = &panel;
  f.board->TogglePointTable();
  f.board->TogglePointTable();
  EXPECT_EQ(panel.triggers, (std::vector<std::string>{"Open", "Close"}));
  EXPECT_FALSE(f.board->PointTableActive);
}

}  // namespace
}  // namespace mb

namespace mb {
namespace {

// The match ends when the win or loss event has played: the match controller is told, with the
// experience the local score shown earns, a tenth of it after a win and half of that after a loss.
TEST(MatchEnd, WinOrLossEndsTheMatchWithTheExperienceOfTheShownScore) {
  struct Case {
    int local;
    int opponent;
    int award;
  };
  // 1234 / 10 = 123.4 gives 123 for the win, and 1234 / 20 = 61.7 gives 62 for the loss, so the
  // award is rounded and not cut off.
  for (const Case& c : {Case{1234, 0, 123}, Case{1234, 1900, 62}}) {
    test::BoardFixture f;
    f.AddEventScene();
    f.runner.Step();
    // AddPoints credits the side whose turn it is, so MyTurn is switched between the two calls to
    // fill both scores.
    f.match->MyTurn = true;
    f.points->AddPoints(c.local, 0.0f);
    f.match->MyTurn = false;
    f.points->AddPoints(c.opponent, 0.0f);
    // The award depends on the score shown, so the point events have to finish before the match is
    // decided.
    ASSERT_TRUE(f.runner.RunUntil([&] { return f.points->PointEvents.empty(); }, 60 * 30));
    EXPECT_EQ(f.board->LocalPointText->text, std::to_string(c.local));
    EXPECT_EQ(f.match->RemotePlayerScore->text, std::to_string(c.opponent));

    ASSERT_TRUE(f.board->CheckWinCondition());
    const float decided = f.Clock().time;
    ASSERT_TRUE(f.runner.RunUntil([&] { return f.match->GameDone; }, 60 * 10));
    EXPECT_NEAR(f.Clock().time - decided, 8.0f, 0.05f) << "after the 8 s event";
    EXPECT_FALSE(f.match->GameReady);
    EXPECT_EQ(f.match->EndedWithExperience, c.award);
  }
}

}  // namespace
}  // namespace mb
