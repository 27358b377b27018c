// The staged tutorial scene played through as a player would: every step's box opens, the
// button is pressed too early and then in time, the touch targets are touched, the staged
// blocks really move, and at the end the achievement is reported and the main menu loads.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "platform/headless/Headless.h"
#include "profile/LocalGameServices.h"
#include "scenes/GameScenes.h"
#include "scenes/TutorialScene.h"
#include "scenes/TutorialStage.h"
#include "tutorial/DialogBoxLines.h"
#include "tutorial/TutorialEventHandler.h"
#include "tutorial/TutorialHandler.h"

namespace mb::test {
namespace {

class TutorialWalk : public testing::Test {
 protected:
  // The services work on the runner's settings, which is how a test can read the reported
  // achievement back from there.
  TutorialWalk() : services(runner.settings) {
    runner.settings.SetString("MBT2_PlayerName", "Ada");
    runner.engine().SetGameServices(&services);
    // A minimal scene under the real menu's index, enough for the tutorial to have somewhere to
    // leave to.
    runner.engine().Scenes().RegisterScene(kMainMenuScene, "MainMenu", [](Engine& e) { e.World().Create("Menu"); });
    RegisterTutorialScene(runner.engine());
    runner.engine().Scenes().LoadScene(kTutorialScene);
    // Ends the frame by hand so that the requested scene is in the world before the lookups below.
    runner.engine().Scenes().EndOfFrame();
    steps = runner.engine().World().FindObjectOfType<TutorialEventHandler>();
    script = runner.engine().World().FindObjectOfType<TutorialHandler>();
    next = FindButton("NextButton");
  }

  // Returns null when the object or its button is missing. Hidden objects are found too, so a
  // caller that cares must check ActiveInHierarchy itself.
  UIButton* FindButton(const char* name) {
    GameObject* object = runner.engine().World().Find(name);
    return object ? object->GetComponent<UIButton>() : nullptr;
  }
  // Needs a non-empty event list, as front() on an empty vector is undefined; RunUntilWaiting
  // therefore tests for empty first.
  EventState State() const { return steps->TutorialEvents.front().eventState; }
  // With 31 events left this gives 1, with one left 31, and with none 32, so waiting for a number
  // above 31 also works for the last step. Before the script is written an empty list would read
  // as 32 as well.
  int StepNumber() const { return 32 - static_cast<int>(steps->TutorialEvents.size()); }
  // Idle means the step waits for the next button, Confirm that it waits for its touch target.
  // Gives up after 600 frames.
  bool RunUntilWaiting() {
    return runner.RunUntil(
        [&] { return !steps->TutorialEvents.empty() && (State() == EventState::Idle || State() == EventState::Confirm); },
        600);
  }
  GameObject& Staged(int entry) const { return *script->TutorialObjects[static_cast<std::size_t>(entry)]; }
  Vector3 At(int entry) const { return Staged(entry).transform.localPosition; }

  // One step as a hasty player takes it: the button pressed while the box opens (ignored), the
  // target touched when there is one, the button a second after the step has gone idle.
  void PlayStep() {
    // Taken before anything runs, since StepNumber changes as soon as the step finishes.
    const int number = StepNumber();
    runner.Step();
    ASSERT_EQ(State(), EventState::Open) << "step " << number;
    // Pressed while the box is still opening; the Idle check further down fails if this press is
    // remembered.
    next->Click();
    ASSERT_TRUE(RunUntilWaiting()) << "step " << number;
    if (State() == EventState::Confirm) {
      // One more frame in the waiting state, so that the button's look has caught up with it.
      runner.Step();
      EXPECT_FALSE(next->interactable) << "step " << number << ": the button looks pressable only when it counts";
      next->Click();
      // Five frames give a wrongly accepted press time to show.
      runner.Step(5);
      ASSERT_EQ(State(), EventState::Confirm) << "step " << number << ": the button waits for the touch";
      // Steps 5, 20 and 21 have a touch target; the last two share the marked square.
      UIButton* target = number == 5 ? FindButton("SymbolsTarget") : FindButton("MarkedSquare");
      // Checked before clicking, because Click is called directly on the button and does not show
      // that a player could reach it.
      ASSERT_TRUE(target->gameObject().ActiveInHierarchy());
      target->Click();
      runner.Step();
    }
    ASSERT_EQ(State(), EventState::Idle) << "step " << number << ": a press while the box opened was kept";
    runner.RunFor(1.0f);  // reads the text while the step's objects move
    next->Click();
    // The step counts as finished once its event has left the list, which also covers its box
    // closing.
    ASSERT_TRUE(runner.RunUntil([&] { return StepNumber() > number; }, 600)) << "step " << number;
  }

  // Stops at the start of the given step without playing it: PlayTo(20) plays up to step 19. Does
  // nothing when that step is already reached.
  void PlayTo(int step) {
    while (StepNumber() < step) {
      PlayStep();
      // A failed ASSERT returns only from PlayStep, so without this check the loop could go on
      // forever on a step that does not advance.
      if (HasFatalFailure()) {
        return;
      }
    }
  }

  // Declared before the services, so it is built before them and outlives them, as they are
  // constructed from its settings.
  HeadlessRunner runner;
  LocalGameServices services;
  TutorialEventHandler* steps = nullptr;
  TutorialHandler* script = nullptr;
  UIButton* next = nullptr;
};

// Compares x and y to within 0.001 and leaves z unchecked.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// PlayTo(31) stops with the last step still to play, so one more PlayStep finishes it; two further
// frames then let the scene change happen.
TEST_F(TutorialWalk, AllThirtyOneStepsThenTheAchievementAndTheMainMenu) {
  ASSERT_NE(steps, nullptr);
  runner.Step();  // the script is written, step 1 opens
  ASSERT_EQ(steps->TutorialEvents.size(), 31u);
  // The first step opened already; finish it by hand, then take the rest as a player would.
  ASSERT_TRUE(RunUntilWaiting());
  next->Click();
  ASSERT_TRUE(runner.RunUntil([&] { return StepNumber() == 2; }, 600));
  PlayTo(31);
  ASSERT_FALSE(HasFatalFailure());
  PlayStep();
  ASSERT_FALSE(HasFatalFailure());
  runner.Step(2);
  EXPECT_FLOAT_EQ(runner.settings.GetFloat(LocalGameServices::ProgressKey(kTutorialAchievement)), 100.0f);
  EXPECT_EQ(runner.engine().Scenes().ActiveSceneIndex(), kMainMenuScene);
}

// Skip asks once and leaves for the main menu, from the first, a middle and the last step.
class TutorialSkip : public TutorialWalk, public testing::WithParamInterface<int> {};

// For step 1 the walk is left out, as its box is already waiting. For 16 and 31 the walk ends at
// the step's start, so the box is given time to open before Skip is pressed.
TEST_P(TutorialSkip, SkipAsksOnceAndLeavesForTheMainMenu) {
  runner.Step();
  ASSERT_TRUE(RunUntilWaiting());
  if (GetParam() > 1) {
    next->Click();
    ASSERT_TRUE(runner.RunUntil([&] { return StepNumber() == 2; }, 600));
    PlayTo(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntilWaiting());
  }
  GameObject* question = runner.engine().World().Find("LeaveTutorialQuestion");
  ASSERT_NE(question, nullptr);
  EXPECT_FALSE(question->ActiveInHierarchy());
  FindButton("SkipButton")->Click();
  runner.Step();
  EXPECT_TRUE(question->ActiveInHierarchy()) << "asked before leaving";
  EXPECT_EQ(runner.engine().Scenes().ActiveSceneIndex(), kTutorialScene);
  FindButton("LeaveTutorialButton")->Click();
  runner.Step(2);
  EXPECT_EQ(runner.engine().Scenes().ActiveSceneIndex(), kMainMenuScene) << "left from step " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(FromStep, TutorialSkip, testing::Values(1, 16, 31),
                         [](const testing::TestParamInfo<int>& step) { return "Step" + std::to_string(step.param); });

// Follows the arrow through its three phases: hidden before step 5, shown while that step waits
// for its touch, and hidden again one frame after the touch.
TEST_F(TutorialWalk, StepFivePointsAnArrowAtTheButtonItNames) {
  runner.Step();
  ASSERT_TRUE(RunUntilWaiting());
  next->Click();
  ASSERT_TRUE(runner.RunUntil([&] { return StepNumber() == 2; }, 600));
  GameObject* arrow = runner.engine().World().Find("SymbolsTargetArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(arrow->ActiveInHierarchy()) << "no arrow before its step";
  PlayTo(5);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntilWaiting());
  ASSERT_EQ(State(), EventState::Confirm);
  EXPECT_TRUE(arrow->ActiveInHierarchy()) << "while the step waits for the touch";
  const Vector3 target = FindButton("SymbolsTarget")->gameObject().transform.Position();
  EXPECT_EQ(arrow->transform.Position().x, target.x);
  EXPECT_GT(arrow->transform.Position().y, target.y) << "above the button, pointing down at it";
  FindButton("SymbolsTarget")->Click();
  runner.Step();
  EXPECT_FALSE(arrow->ActiveInHierarchy()) << "gone with the target once touched";
}

TEST_F(TutorialWalk, EscapeAsksToLeaveAndEscapeAgainStays) {
  runner.Step();
  ASSERT_TRUE(RunUntilWaiting());
  GameObject* question = runner.engine().World().Find("LeaveTutorialQuestion");
  // Holds the key for one frame and releases it for another, so that the next call counts as a new
  // press.
  auto escape = [&] {
    runner.input.SetKey(Key::Escape, true);
    runner.Step();
    runner.input.SetKey(Key::Escape, false);
    runner.Step();
  };
  escape();
  EXPECT_TRUE(question->ActiveInHierarchy());
  escape();
  EXPECT_FALSE(question->ActiveInHierarchy()) << "Escape on the question stays";
  EXPECT_EQ(runner.engine().Scenes().ActiveSceneIndex(), kTutorialScene);
  // Escape must stay within the tutorial and not also ask the platform to quit.
  EXPECT_FALSE(runner.platform.quitRequested);
  escape();
  FindButton("LeaveTutorialButton")->Click();
  runner.Step(2);
  EXPECT_EQ(runner.engine().Scenes().ActiveSceneIndex(), kMainMenuScene);
}

// Follows the staged coin and its neighbours through steps 19 to 25, reading positions after each
// animation. PlayTo(n) is used because the motion of step n - 1 has then been played.
TEST_F(TutorialWalk, TheStagedRunIsPlayedByRealMotion) {
  runner.Step();
  const Vector3 start = At(kStagedActiveBlock);
  PlayTo(20);
  ASSERT_FALSE(HasFatalFailure());
  ExpectNear(At(kStagedActiveBlock), {2.0f, 5.0f, 0.0f}, "step1 brings the coin to the top centre");
  // The coin must start in another column, or the position check above could pass without any
  // motion.
  EXPECT_NE(start.x, 2.0f);
  PlayTo(21);
  ExpectNear(At(kStagedActiveBlock), {5.0f, 0.0f, 0.0f}, "step2 moves it to the marked slot");
  PlayTo(22);
  ExpectNear(At(kStagedActiveBlock), {4.0f, 0.0f, 0.0f}, "push1 pushes it into the bottom row");
  ExpectNear(At(StagedCell(4, 0)), {3.0f, 0.0f, 0.0f}, "the row moves along");
  ExpectNear(At(StagedCell(3, 0)), {2.0f, 0.0f, 0.0f}, "the row moves along");
  EXPECT_LT(At(StagedCell(0, 0)).x, -0.5f) << "the block shoved off the board leaves it";

  const auto types = StagedBlockTypes();
  for (int entry : {kStagedActiveBlock, StagedCell(3, 0), StagedCell(4, 0)}) {
    EXPECT_EQ(types[static_cast<std::size_t>(entry)], 1) << "the run is three coins";
  }
  // The lesson doubles a run of four, so a fourth coin here would not fit the 100 points checked
  // below.
  EXPECT_NE(types[static_cast<std::size_t>(StagedCell(2, 0))], 1) << "and no fourth";

  // Plays steps 22 to 25, which include the clearing and the drop.
  PlayTo(26);
  for (int entry : {kStagedActiveBlock, StagedCell(3, 0), StagedCell(4, 0)}) {
    EXPECT_NEAR(Staged(entry).transform.localScale.x, 0.0f, 1e-3f) << "cleared blocks are gone";
  }
  // After the push the three coins fill columns 2 to 4 of the bottom row. Once they are cleared,
  // the blocks above fall by one: cell (2, 1) ends at (2, 0) and cell (4, 2) at (4, 1).
  ExpectNear(At(StagedCell(2, 1)), {2.0f, 0.0f, 0.0f}, "floating blocks drop");
  GameObject* score = runner.engine().World().Find("LocalPlayerUIScore");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->GetComponent<UIText>()->text, "100") << "the run of three coins is scored";
  ExpectNear(At(StagedCell(4, 2)), {4.0f, 1.0f, 0.0f}, "floating blocks drop");
}

// The slot at (5, 0) is where step 20 moves the coin, so the touch square must cover the same
// place on screen, to within half a pixel.
TEST_F(TutorialWalk, TheMarkedSquareStandsOverTheSlotItNames) {
  runner.Step();
  const Camera* camera = runner.engine().World().FindObjectOfType<Camera>();
  ASSERT_NE(camera, nullptr);
  const Vector3 slot = camera->WorldToScreenPoint({5.0f, 0.0f, 0.0f});
  const Vector3 square = FindButton("MarkedSquare")->gameObject().transform.Position();
  EXPECT_NEAR(square.x, slot.x, 0.5f);
  EXPECT_NEAR(square.y, slot.y, 0.5f);
}

// Reads all texts and positions from the event list without playing the steps. Each text, wrapped
// at the box's own width in characters, may need no more lines than the box has labels.
TEST_F(TutorialWalk, EveryStepsTextFitsItsBoxAndTheBoxFitsTheScreen) {
  runner.Step();
  const auto* lines = steps->TutorialEvents.front().DialogBox->GetComponent<DialogBoxLines>();
  ASSERT_NE(lines, nullptr);
  GameObject& box = *steps->TutorialEvents.front().DialogBox;
  for (const TutorialEvent& step : steps->TutorialEvents) {
    EXPECT_LE(DialogBoxLines::Wrap(step.DialogBoxText, lines->MaxChars).size(), lines->Lines.size())
        << step.DialogBoxText;
    // The position is relative to the box's parent, so it is converted before comparing. With half
    // sizes of 320 and 160 on a 1080 x 1920 screen, the centre must lie within 320 to 760 across
    // and 160 to 1760 up.
    const Vector3 centre = box.transform.Parent()->transform.TransformPoint(step.DialogBoxPosition);
    EXPECT_GE(centre.x - 320.0f, 0.0f) << step.DialogBoxText;
    EXPECT_LE(centre.x + 320.0f, 1080.0f) << step.DialogBoxText;
    EXPECT_GE(centre.y - 160.0f, 0.0f) << step.DialogBoxText;
    EXPECT_LE(centre.y + 160.0f, 1920.0f) << step.DialogBoxText;
  }
}

}  // namespace
}  // namespace mb::test

namespace mb::test {
namespace {

// Goes through the game's full scene registration, which the fixture above bypasses, so a tutorial
// left out of that list fails here.
TEST(TutorialSceneRegistration, TheGameScenesIncludeTheTutorialAtIndexThree) {
  HeadlessRunner runner;
  RegisterGameScenes(runner.engine(), GameSceneOptions{});
  ASSERT_TRUE(runner.engine().Scenes().HasScene(kTutorialScene));
  runner.engine().Scenes().LoadScene(kTutorialScene);
  runner.engine().Scenes().EndOfFrame();
  runner.Step();
  EXPECT_EQ(runner.engine().Scenes().ActiveSceneName(), "Tutorial");
  EXPECT_NE(runner.engine().World().FindObjectOfType<TutorialEventHandler>(), nullptr);
}

}  // namespace
}  // namespace mb::test
