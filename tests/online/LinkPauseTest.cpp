// The online match waits while a link is down: the turn's deadline moves on by exactly the time
// spent waiting, however the two players' drops overlap, and the board says who is missing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "online/LinkPause.h"

namespace mb {
namespace {

// Away and Back are the opponent's drop and return, Down and Up our own link's. At is on the same
// clock as the turn's deadline, in seconds.
struct Step {
  float At;
  enum { Away, Back, Down, Up } What;
};

struct PauseCase {
  const char* Name;
  std::vector<Step> Steps;
  float DeadlineShift;  // how far the turn's deadline moved
};

class LinkPauseTable : public ::testing::TestWithParam<PauseCase> {};

TEST_P(LinkPauseTable, TheTurnDeadlineMovesByTheTimeSpentWaiting) {
  LinkPause pause;
  // The starting value does not matter, as only the shift from it is compared.
  float deadline = 20.0f;
  for (const Step& s : GetParam().Steps) {
    switch (s.What) {
      case Step::Away: pause.OpponentAway(s.At, 30.0f); break;
      case Step::Back: pause.OpponentBack(s.At, deadline); break;
      case Step::Down: pause.LinkDown(s.At); break;
      case Step::Up: pause.LinkUp(s.At, deadline); break;
    }
  }
  // Holds for every row, so a row has to end with both links up again.
  EXPECT_FALSE(pause.Paused());
  EXPECT_FLOAT_EQ(deadline - 20.0f, GetParam().DeadlineShift);
}

// Overlapping drops count once: away from 10 to 15 and down from 12 to 18 is one wait from 10 to
// 18, so 8 and not 5 + 6 = 11. Separate drops add up: 1 to 3 and 6 to 7 give 2 + 1 = 3.
INSTANTIATE_TEST_SUITE_P(
    Drops, LinkPauseTable,
    ::testing::Values(PauseCase{"OpponentAwayEightSeconds", {{12.0f, Step::Away}, {20.0f, Step::Back}}, 8.0f},
                      PauseCase{"OwnLinkDownThreeSeconds", {{5.0f, Step::Down}, {8.0f, Step::Up}}, 3.0f},
                      PauseCase{"BothDownOverlapping",
                                {{10.0f, Step::Away}, {12.0f, Step::Down}, {15.0f, Step::Back}, {18.0f, Step::Up}},
                                8.0f},
                      PauseCase{"TwoDropsInOneTurn",
                                {{1.0f, Step::Away}, {3.0f, Step::Back}, {6.0f, Step::Down}, {7.0f, Step::Up}},
                                3.0f},
                      PauseCase{"BackWithoutAwayChangesNothing", {{4.0f, Step::Back}, {9.0f, Step::Up}}, 0.0f}),
    [](const ::testing::TestParamInfo<PauseCase>& c) { return std::string(c.param.Name); });

// Adding the 8 seconds waited must not turn a turn without a deadline into one that can run out.
TEST(LinkPause, AnUnscheduledDeadlineStaysUnscheduled) {
  LinkPause pause;
  float deadline = kNotScheduled;
  pause.OpponentAway(1.0f, 30.0f);
  pause.OpponentBack(9.0f, deadline);
  EXPECT_FALSE(std::isfinite(deadline));
}

TEST(LinkPause, TheNoticeCountsTheGraceWindowDownAndNamesOurOwnDrop) {
  LinkPause pause;
  EXPECT_EQ(pause.Notice(0.0f), "");
  pause.OpponentAway(10.0f, 30.0f);
  EXPECT_EQ(pause.Notice(10.0f), "Opponent reconnecting\xE2\x80\xA6 30");
  // 2.5 of the 30 seconds have passed, and the 27.5 left show as 28.
  EXPECT_EQ(pause.Notice(12.5f), "Opponent reconnecting\xE2\x80\xA6 28");
  // 35 seconds after the drop the window is over by 5, and the count stays at 0 instead of going
  // negative.
  EXPECT_EQ(pause.Notice(45.0f), "Opponent reconnecting\xE2\x80\xA6 0");
  // The opponent is still away here, so this shows that our own drop takes precedence in the
  // notice.
  pause.LinkDown(13.0f);
  EXPECT_EQ(pause.Notice(13.0f), "Connection lost. Reconnecting\xE2\x80\xA6");
}

}  // namespace
}  // namespace mb
