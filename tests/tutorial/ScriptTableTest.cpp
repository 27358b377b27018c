// The script against the lesson as written: every step's text (typographic apostrophes, double
// spaces and line breaks included), where its dialog box stands, its objects in order, its touch
// target and its kind, so that no step's text is lost, changed or swapped with another's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialFixture.h"

namespace mb::test {
namespace {

struct ScriptRow {
  int step;
  // Compared by content, byte for byte, as UTF-8; the typographic apostrophe is the three bytes E2
  // 80 99.
  const char* text;
  char list;  // 'E' highlights, 'O' staged objects, '-' none
  // Indices into the array that list names; their order counts, and rows marked '-' leave this
  // empty.
  std::vector<int> objects;
  float x;
  float y;
  int confirm;  // highlight entry or -1
  // True in just the rows that name a confirm entry: steps 5, 20 and 21.
  bool selection;
  // True in just the rows whose list is 'O', which are also the rows with a trigger name.
  bool animation;
  const char* trigger;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const ScriptRow& c, std::ostream* out) { *out << "step " << c.step; }

// Rows stand in step order, since the table-order test pairs row i with event i and the per-step
// test looks up step - 1.
const std::vector<ScriptRow>& Lesson() {
  // Being local, the table is built on the first call, so it is ready however early the test
  // registration asks for it.
  static const std::vector<ScriptRow> rows = {
    {1, "Welcome to Marbleton. \n This is a short introduction on how to play the game.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {2, "Match blocks with the same symbol in a row or column.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {3, "You need at least three blocks of the same type to earn points.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {4, "Some symbols are worth more points than others. Diamonds the most - grapes the least.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {5, "Click here for an overview of the symbols.", 'O', {30}, 0.0f, 0.0f, 13, true, true, "Open"},
    {6, "Matching four or five blocks will grant you a bonus multiplier.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {7, "Four blocks will multiply points earned times two, five blocks multiplies them by three.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {8, "To win a game you have to lead by 500 points at the end of your turn.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {9, "Let" "\xE2\x80\x99" "s have a quick look at the game interface elements.", 'O', {30}, 0.0f, 0.0f, -1, false, true, "Close"},
    {10, "The game options button is located at the lower right side of the screen.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {11, "Here you can change the game" "\xE2\x80\x99" "s audio settings or cancel a running game in play mode.", 'E', {0}, 150.0f, -200.0f, -1, false, false, ""},
    {12, "The turn time display shows you how much time is left to place your active block onto the board.", 'E', {3}, 0.0f, 160.0f, -1, false, false, ""},
    {13, "Should you run out of time your active block will be automatically placed in the slot you had last selected.", 'E', {3}, 0.0f, 160.0f, -1, false, false, ""},
    {14, "Your player name and points are always displayed at the top left side of the screen.", 'E', {1}, -220.0f, 110.0f, -1, false, false, ""},
    {15, "The opponent player statistics are located at the top right side of the screen.", 'E', {2}, 220.0f, 110.0f, -1, false, false, ""},
    {16, "The column to the right of the board shows you the upcoming blocks for the next three turns.", 'E', {4}, 80.0f, -50.0f, -1, false, false, ""},
    {17, "Try to plan your turns carefully so your opponent won" "\xE2\x80\x99" "t get a chance to earn points.", '-', {}, 80.0f, -50.0f, -1, false, false, ""},
    {18, "In this case the upper preview block is a coin type block.\nLet" "\xE2\x80\x99" "s take our turn and build a three coin block row.", '-', {}, 80.0f, -50.0f, -1, false, false, ""},
    {19, "At any turn start your block is placed at the upper center of the board.", 'O', {0}, 0.0f, 0.0f, -1, false, true, "step1"},
    {20, "The first touch will move your block to a slot position.\nTouch the marked square to move your block now.", 'O', {0}, -125.0f, -55.0f, 6, true, true, "step2"},
    {21, "The second touch will place the block onto the board.\nTouch the marked square again.", 'O', {7,12,17,22,27,0}, -110.0f, 160.0f, 6, true, true, "push1"},
    {22, "Now we created a row of three blocks.", 'E', {5}, 0.0f, 160.0f, -1, false, false, ""},
    {23, "These blocks will now disappear and earn you points based on the type of the block.", 'O', {22,27,0}, 0.0f, -240.0f, -1, false, true, "disapear"},
    {24, "Floating blocks automatically drop and can trigger additional combo events.", 'E', {12}, 0.0f, -240.0f, -1, false, false, ""},
    {25, "Place your blocks carefully and try to create combos for maximum points.", 'O', {19,24,29,18,23,28}, 0.0f, -240.0f, -1, false, true, "drop"},
    {26, "The star on the rope below the name plates shows the difference in points.\nIt moves towards the player who has more points.", 'E', {14}, 0.0f, 0.0f, -1, false, false, ""},
    {27, "This is a simple way to see which player is in the lead.\nWhen the star reaches a player" "\xE2\x80\x99" "s win mark, that player wins the game.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {28, "One last thing to know is that if the board is more than half empty there is a chance that it is automatically replenished after your turn.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {29, "In this case, think about dismantling blocks because in the event of the refill your opponent gets the chance to get an advantage.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {30, "This concludes our tutorial on the game basics.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
    {31, "Try yourself in an online match and face players from all around the world.", '-', {}, 0.0f, 0.0f, -1, false, false, ""},
  };
  return rows;
}

class ScriptTable : public testing::TestWithParam<ScriptRow> {};

// Turns object pointers into names, so that a mismatch prints readable lists; a null entry shows
// up as "(none)" instead of crashing the test.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> names;
  for (const GameObject* object : objects) {
    names.push_back(object ? object->name : "(none)");
  }
  return names;
}

// Row 21, for example, is checked against event 20: its list 'O' with {7,12,17,22,27,0} must give
// the names O7, O12, O17, O22, O27, O0 in that order, and its confirm entry 6 must be the object
// named E6.
TEST_P(ScriptTable, StepIsBuiltAsWritten) {
  const ScriptRow& row = GetParam();
  BareTutorial tutorial;
  tutorial.runner.Step();
  // Stops here on a wrong count, because the index below, up to 30, would otherwise run past the
  // end of the vector.
  ASSERT_EQ(tutorial.StepsLeft(), 31u);
  const TutorialEvent& step = tutorial.steps->TutorialEvents[static_cast<std::size_t>(row.step - 1)];

  EXPECT_EQ(step.DialogBoxText, row.text);
  EXPECT_TRUE(step.UseDialogBox);
  EXPECT_EQ(step.DialogBox, tutorial.box);
  EXPECT_EQ(step.DialogBoxPosition.x, row.x);
  EXPECT_EQ(step.DialogBoxPosition.y, row.y);
  // The table has no z column: every box must lie in the plane z = 0.
  EXPECT_EQ(step.DialogBoxPosition.z, 0.0f);
  std::vector<std::string> expected;
  for (int i : row.objects) {
    // The list letter becomes the first character of the name; for '-' rows the loop does not run,
    // so no name starts with a dash.
    expected.push_back(std::string(1, row.list) + std::to_string(i));
  }
  EXPECT_EQ(Names(step.EventObjects), expected);
  // Without a confirm object both sides become the empty string, so an unexpected target fails
  // just as a missing one does.
  EXPECT_EQ(step.ConfirmObject ? step.ConfirmObject->name : "", row.confirm < 0 ? "" : "E" + std::to_string(row.confirm));
  EXPECT_EQ(step.IsSelectionEvent, row.selection);
  EXPECT_EQ(step.IsAnimationEvent, row.animation);
  EXPECT_EQ(step.AnimationTrigger, row.trigger);
}

// The table is copied into the test parameters, one test per row.
INSTANTIATE_TEST_SUITE_P(Lesson, ScriptTable, testing::ValuesIn(Lesson()),
                         [](const testing::TestParamInfo<ScriptRow>& c) {
                           // Names the case by its step number, which is unique in the table; test
                           // names allow only letters, digits and, with care, underscores.
                           return "Step" + std::to_string(c.param.step);
                         });

// Guards against the script being appended on every frame: three frames would then leave 93 events
// instead of 31. No button is pressed, so no step finishes and index i still belongs to step i +
// 1.
TEST(Script, IsBuiltOnceInTableOrder) {
  BareTutorial tutorial;
  tutorial.runner.Step(3);
  ASSERT_EQ(tutorial.StepsLeft(), 31u);
  for (std::size_t i = 0; i < Lesson().size(); ++i) {
    EXPECT_EQ(tutorial.steps->TutorialEvents[i].DialogBoxText, Lesson()[i].text) << "step " << i + 1;
  }
}

// With 7 highlights and 20 objects only E0 to E6 and O0 to O19 exist. Steps that refer to higher
// entries must still be built, minus those entries, and all 31 must remain.
TEST(Script, ShortArraysLoseOnlyTheMissingEntries) {
  BareTutorial tutorial(7, 20);
  tutorial.runner.Step();
  ASSERT_EQ(tutorial.StepsLeft(), 31u);
  const auto& steps = tutorial.steps->TutorialEvents;
  EXPECT_TRUE(steps[4].EventObjects.empty()) << "O30 is missing";
  EXPECT_EQ(steps[4].ConfirmObject, nullptr) << "E13 is missing";
  // Step 21 asks for O7, O12, O17, O22, O27 and O0; the two above O19 drop out and the others keep
  // their order, with no null left in their place.
  EXPECT_EQ(Names(steps[20].EventObjects), (std::vector<std::string>{"O7", "O12", "O17", "O0"}));
  // E6 is the last highlight present, so this catches a bounds check that is off by one.
  EXPECT_EQ(steps[19].ConfirmObject, tutorial.marks[6]);
}

}  // namespace
}  // namespace mb::test
