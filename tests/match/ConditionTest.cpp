// The win condition: the lead as PointDelta, the indicator's 3 s move and the characters'
// reactions to each award.

#include <gtest/gtest.h>

#include "events/EventQueueScene.h"

namespace mb {
namespace {

using test::EventScene;

// Two point totals and the lead they must give: (remote - local) / 500, held between -1 and 1, so
// a negative lead favours the local player.
struct LeadCase {
  const char* name;
  int local;
  int remote;
  float pointDelta;
  bool localWins;   // PointDelta <= -1: the board's win check decides for the local player
  bool remoteWins;  // PointDelta >= 1
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const LeadCase& c, std::ostream* out) { *out << c.name; }

class Lead : public ::testing::TestWithParam<LeadCase> {};

TEST_P(Lead, IsTheDifferenceOverTheMarginClampedAndMovesTheIndicatorThere) {
  const LeadCase& c = GetParam();
  EventScene s(GameVariant::Online);
  s.match->LocalPlayerPoints = c.local;
  s.match->RemotePlayerPoints = c.remote;
  // The totals are set directly; the award of 10 only makes the condition work out the lead. At
  // 500 to 1 that is (1 - 500) / 500 = -0.998.
  s.condition->AddPoints(true, 0, 10);
  EXPECT_FLOAT_EQ(s.condition->PointDelta, c.pointDelta);
  EXPECT_EQ(s.condition->PointDelta <= -1.0f, c.localWins);
  EXPECT_EQ(s.condition->PointDelta >= 1.0f, c.remoteWins);
  // Runs just past the 3 s move, so the flag has cleared and the indicator stands at ten times the
  // lead, such as x = 5 for 0.5.
  s.runner.RunFor(3.1f);
  EXPECT_FALSE(s.condition->UpdateIndicator);
  EXPECT_EQ(s.condition->IndicatorTransform->transform.localPosition, (Vector3{c.pointDelta * 10.0f, 0.0f, 0.0f}));
}

// The cases sit on both sides of the limit: 1200 to 100 would be -2.2 and is held at -1, while 500
// to 1 falls short of a win.
INSTANTIATE_TEST_SUITE_P(
    Scores, Lead,
    ::testing::Values(LeadCase{"Level", 0, 0, 0.0f, false, false},
                      LeadCase{"LocalByMoreThanTheMargin", 620, 120, -1.0f, true, false},
                      LeadCase{"LocalByExactlyTheMargin", 500, 0, -1.0f, true, false},
                      LeadCase{"OnePointShort", 500, 1, -0.998f, false, false},
                      LeadCase{"ClampedNotTwoPointTwo", 1200, 100, -1.0f, true, false},
                      LeadCase{"OpponentHalfway", 100, 350, 0.5f, false, false},
                      LeadCase{"OpponentByTheMargin", 0, 900, 1.0f, false, true}),
    [](const ::testing::TestParamInfo<LeadCase>& param) { return std::string(param.param.name); });

TEST(Lead, SinglePlayerComparesTheComputersTotal) {
  EventScene s(GameVariant::SinglePlayer);
  // With the turn away from the local player, the 600 points count for the computer: 600 / 500 =
  // 1.2, held at 1.
  s.match->MyTurn = false;
  s.points->AddPoints(600, 3.0f);
  EXPECT_FLOAT_EQ(s.condition->PointDelta, 1.0f);
}

TEST(Lead, EachAwardMakesTheCharactersReactAndCranks) {
  EventScene s;
  s.condition->AddPoints(true, 0, 50);
  EXPECT_EQ(s.condition->localape->triggers, std::vector<std::string>{"kurbeln"});
  EXPECT_EQ(s.condition->remoteape->triggers, std::vector<std::string>{"leerlauf"});
  // The second award goes to the other side, so the two characters swap triggers.
  s.condition->AddPoints(false, 0, 50);
  EXPECT_EQ(*s.condition->localape->LastTrigger(), "leerlauf");
  EXPECT_EQ(*s.condition->remoteape->LastTrigger(), "kurbeln");
  s.runner.Step();
  const auto cranks = s.Plays("SFX/Crank");
  ASSERT_EQ(cranks.size(), 2u);
  EXPECT_FLOAT_EQ(cranks[0].volume, 0.05f);
}

TEST(Lead, IndicatorMovesAtConstantSpeedAndALaterAwardRestartsFromWhereItStands) {
  EventScene s;
  Transform& indicator = s.condition->IndicatorTransform->transform;
  s.match->LocalPlayerPoints = 500;
  s.condition->AddPoints(true, 0, 500);  // heading for -10
  s.runner.RunFor(1.0f);
  const float afterOne = indicator.localPosition.x;
  // A third of the way to -10 after one of three seconds; the tolerance allows for whole frames.
  EXPECT_NEAR(afterOne, -10.0f / 3.0f, 0.2f);

  s.match->RemotePlayerPoints = 500;
  s.condition->AddPoints(false, 0, 500);  // level again: back to the middle
  // The new move must start from the indicator's present place, not from -10 or the middle, or it
  // would jump.
  EXPECT_EQ(s.condition->StartPosition.x, afterOne);
  s.runner.RunFor(1.5f);
  EXPECT_NEAR(indicator.localPosition.x, afterOne / 2.0f, 0.1f) << "halfway after half the move";
  EXPECT_TRUE(s.condition->UpdateIndicator);
  // 1.5 s and 1.6 s make 3.1 s since the second award, just past a full move.
  s.runner.RunFor(1.6f);
  EXPECT_FALSE(s.condition->UpdateIndicator);
  EXPECT_EQ(indicator.localPosition, Vector3::Zero());
}

}  // namespace
}  // namespace mb
