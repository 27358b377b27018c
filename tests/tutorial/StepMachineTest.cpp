// The step machine as a player meets it: the dialog box's transitions, the button that counts
// only when a step is idle, the touch targets, highlights shown after opening and hidden as the
// box starts to close, the animation triggers, and the end of the tutorial.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "profile/LocalGameServices.h"

namespace mb::test {
namespace {

// The local account, counting reports and able to hold a report's answer back.
class CountingServices : public LocalGameServices {
 public:
  using LocalGameServices::LocalGameServices;
  // Passes the progress on to the local account in both cases, so the stored value is right even
  // while the answer is held. Only the completion is kept back, for the test to call when it
  // chooses.
  void ReportProgress(const std::string& id, double progress, std::function<void(bool)> completion) override {
    ++reports;
    if (holdAnswer) {
      LocalGameServices::ReportProgress(id, progress, nullptr);
      heldAnswer = std::move(completion);
      // Without this return the progress would be reported a second time, with a completion
      // already moved from.
      return;
    }
    LocalGameServices::ReportProgress(id, progress, std::move(completion));
  }
  int reports = 0;
  bool holdAnswer = false;
  std::function<void(bool)> heldAnswer;
};

class StepMachine : public testing::Test {
 protected:
  // The services use the runner's settings, so tutorial must be declared before services: members
  // are constructed in declaration order. The menu scene is registered so that the end of the
  // tutorial has a scene to load, which tests see through ActiveSceneIndex.
  StepMachine() : services(tutorial.runner.settings) {
    tutorial.runner.engine().SetGameServices(&services);
    tutorial.runner.engine().Scenes().RegisterScene(kMainMenuScene, "MainMenu",
                                                   [](Engine& e) { e.World().Create("MainMenu"); });
  }
  // A stored player name is what separates the signed-in tests from the signed-out one. It must be
  // set before the tutorial reaches its end, where the report is made.
  void SignIn() { tutorial.runner.settings.SetString("MBT2_PlayerName", "Ada"); }
  std::size_t Plays(const char* path) const { return tutorial.runner.audio.PlaysOf(path).size(); }
  // Finishes steps until the one with this number (1-based) is running.
  void AdvanceTo(int step) {
    if (tutorial.StepsLeft() == 0) {
      tutorial.runner.Step();  // the script is written at scene start
    }
    // With 31 steps in all, the running step is 32 minus those left: 31 left means step 1, 27 left
    // means step 5. The loop ends with the wanted step current but not yet waited for, so tests
    // can still watch its box open.
    while (32 - static_cast<int>(tutorial.StepsLeft()) < step) {
      // A failed assertion here leaves only this helper, not the test that called it.
      ASSERT_TRUE(tutorial.RunUntilWaiting());
      // Called on every step, though only those with a touch target react to it; the others go
      // straight on to FinishStep.
      tutorial.steps->ConfirmEvent();
      tutorial.FinishStep();
    }
  }
  bool Shown(int highlight) const { return tutorial.marks[static_cast<std::size_t>(highlight)]->ActiveSelf(); }

  BareTutorial tutorial;
  CountingServices services;
};

// All highlights are switched on first, so they can be off afterwards only because the script's
// start hid them.
TEST_F(StepMachine, NoHighlightIsShownBeforeTheFirstStepOpens) {
  for (GameObject* mark : tutorial.marks) {
    mark->SetActive(true);
  }
  tutorial.runner.Step();
  for (GameObject* mark : tutorial.marks) {
    EXPECT_FALSE(mark->ActiveSelf()) << mark->name;
  }
  EXPECT_EQ(tutorial.State(), EventState::Open);
}

TEST_F(StepMachine, TheBoxOpensForHalfASecondWithItsTextAndPosition) {
  tutorial.runner.Step();
  const float opened = tutorial.runner.engine().Time().time;
  EXPECT_EQ(tutorial.text->text, "Welcome to Marbleton. \n This is a short introduction on how to play the game.");
  EXPECT_EQ(tutorial.boxAnimator->triggers, std::vector<std::string>{"OpenDB"});
  EXPECT_EQ(Plays("SFX/uplift"), 1u);
  EXPECT_FLOAT_EQ(tutorial.runner.audio.PlaysOf("SFX/uplift")[0].volume, 0.03f);
  ASSERT_TRUE(tutorial.RunUntilState(EventState::Idle));
  EXPECT_GE(tutorial.runner.engine().Time().time - opened, 0.5f);
  // The time is read after a whole frame and the state changes on frame boundaries, hence the
  // allowance of two frames above half a second.
  EXPECT_LT(tutorial.runner.engine().Time().time - opened, 0.5f + 2 * tutorial.runner.StepSeconds());
}

TEST_F(StepMachine, TheButtonIsIgnoredWhileTheBoxOpensOrCloses) {
  tutorial.runner.Step();
  tutorial.steps->NextEvent();  // during the opening
  ASSERT_TRUE(tutorial.RunUntilState(EventState::Idle));
  // Two seconds are far longer than the opening, so a press that had been remembered would have
  // closed the box by now.
  tutorial.runner.RunFor(2.0f);
  EXPECT_EQ(tutorial.State(), EventState::Idle) << "a press during the opening must not be kept";

  tutorial.steps->NextEvent();
  tutorial.runner.Step();
  ASSERT_EQ(tutorial.State(), EventState::Close);
  EXPECT_EQ(tutorial.boxAnimator->triggers.back(), "CloseDB");
  EXPECT_EQ(Plays("SFX/uplift_backwards"), 1u);
  tutorial.steps->NextEvent();  // during the closing
  ASSERT_TRUE(tutorial.RunUntilState(EventState::Idle));
  // One step fewer than 31: the press during the closing did not also finish step 2.
  EXPECT_EQ(tutorial.StepsLeft(), 30u);
  tutorial.runner.RunFor(2.0f);
  EXPECT_EQ(tutorial.State(), EventState::Idle) << "a press during the closing must not carry over";
}

TEST_F(StepMachine, TheOverviewOpensOnlyOnATouchOfItsTarget) {
  AdvanceTo(5);
  tutorial.runner.Step();
  EXPECT_FALSE(Shown(13)) << "the target waits for the box to open";
  // A touch before the target appears must be dropped without a sound; otherwise the click count
  // further down would be 2.
  tutorial.steps->ConfirmEvent();  // too early: no click
  EXPECT_EQ(Plays("SFX/click"), 0u);
  ASSERT_TRUE(tutorial.RunUntilState(EventState::Confirm));
  EXPECT_TRUE(Shown(13));
  tutorial.steps->NextEvent();
  tutorial.runner.RunFor(1.0f);
  EXPECT_EQ(tutorial.State(), EventState::Confirm) << "the button waits for the touch";
  // The symbol overview must not open while the touch is pending, even though the box has already
  // finished opening.
  EXPECT_TRUE(tutorial.AnimatorOf(30).triggers.empty());

  tutorial.steps->ConfirmEvent();
  EXPECT_EQ(Plays("SFX/click"), 1u);
  EXPECT_FLOAT_EQ(tutorial.runner.audio.PlaysOf("SFX/click")[0].volume, 0.1f);
  // The touch is only noted when it is made; the frames that follow move the step from Confirm to
  // Idle, hide the target and fire the trigger.
  tutorial.runner.Step(2);
  EXPECT_EQ(tutorial.State(), EventState::Idle);
  EXPECT_FALSE(Shown(13));
  EXPECT_EQ(tutorial.AnimatorOf(30).triggers, std::vector<std::string>{"Open"});
  EXPECT_TRUE(tutorial.staged[30]->ActiveSelf()) << "an animation step neither shows nor hides";
}

// Entry 30 is used by step 5 with "Open" and by step 9 with "Close". Step 9 has no touch target,
// so its trigger comes as soon as its box has opened, and not before.
TEST_F(StepMachine, TheOverviewStaysOpenUntilStepNineIsIdle) {
  AdvanceTo(9);
  EXPECT_EQ(tutorial.AnimatorOf(30).triggers, std::vector<std::string>{"Open"});
  ASSERT_TRUE(tutorial.RunUntilState(EventState::Idle));
  tutorial.runner.Step();
  EXPECT_EQ(tutorial.AnimatorOf(30).triggers, (std::vector<std::string>{"Open", "Close"}));
}

// Steps 12 and 13 both list E3. Each step must hide and show it for itself, or the mark would stay
// visible while the box closes and opens again in between.
TEST_F(StepMachine, AHighlightSharedByTwoStepsGoesAndComesBack) {
  AdvanceTo(12);
  tutorial.runner.Step();
  EXPECT_FALSE(Shown(3)) << "not while the box opens";
  ASSERT_TRUE(tutorial.RunUntilState(EventState::Idle));
  tutorial.runner.Step();
  EXPECT_TRUE(Shown(3));
  tutorial.steps->NextEvent();
  tutorial.runner.Step(2);
  ASSERT_EQ(tutorial.State(), EventState::Close);
  EXPECT_FALSE(Shown(3)) << "hidden as the box starts to close";
  // 19 steps left means step 12 has gone and step 13 is current, with its box still opening.
  ASSERT_TRUE(tutorial.runner.RunUntil([&] { return tutorial.StepsLeft() == 31u - 12u; }, 600));
  tutorial.runner.Step();
  EXPECT_FALSE(Shown(3));
  ASSERT_TRUE(tutorial.RunUntilState(EventState::Idle));
  tutorial.runner.Step();
  EXPECT_TRUE(Shown(3)) << "shown again once step 13 has opened";
}

// Step 18 has the same position as step 17 but an empty list, so E4, shown by step 17, must be
// gone by now.
TEST_F(StepMachine, StepEighteenUsesStepSeventeensPlaceWithoutAHighlight) {
  AdvanceTo(18);
  tutorial.runner.Step();
  ASSERT_TRUE(tutorial.RunUntilState(EventState::Idle));
  tutorial.runner.Step();
  EXPECT_EQ(tutorial.box->transform.localPosition, (Vector3{80.0f, -50.0f, 0.0f}));
  for (GameObject* mark : tutorial.marks) {
    EXPECT_FALSE(mark->ActiveSelf()) << mark->name;
  }
}

// Reaching step 31 has finished the 30 before it, and each animator keeps its triggers in order of
// arrival. Entry 0 is listed in steps 19, 20, 21 and 23, entries 22 and 27 in steps 21 and 23, and
// the remaining ones in a single step, 21 or 25.
TEST_F(StepMachine, TheActiveBlockGetsItsFourTriggersInOrder) {
  AdvanceTo(31);
  EXPECT_EQ(tutorial.AnimatorOf(0).triggers, (std::vector<std::string>{"step1", "step2", "push1", "disapear"}));
  for (int entry : {7, 12, 17}) {
    EXPECT_EQ(tutorial.AnimatorOf(entry).triggers, std::vector<std::string>{"push1"}) << entry;
  }
  for (int entry : {22, 27}) {
    EXPECT_EQ(tutorial.AnimatorOf(entry).triggers, (std::vector<std::string>{"push1", "disapear"})) << entry;
  }
  for (int entry : {18, 19, 23, 24, 28, 29}) {
    EXPECT_EQ(tutorial.AnimatorOf(entry).triggers, std::vector<std::string>{"drop"}) << entry;
  }
}

TEST_F(StepMachine, SignedInTheEndReportsOnceAndReturnsToTheMenuWhenAnswered) {
  SignIn();
  services.holdAnswer = true;
  AdvanceTo(31);
  tutorial.FinishStep();
  // Ten frames with the answer outstanding would expose a report repeated on each frame.
  tutorial.runner.Step(10);
  EXPECT_TRUE(tutorial.steps->TutorialDone);
  EXPECT_EQ(services.reports, 1);
  EXPECT_FLOAT_EQ(tutorial.runner.settings.GetFloat(LocalGameServices::ProgressKey(kTutorialAchievement)), 100.0f);
  EXPECT_NE(tutorial.runner.engine().Scenes().ActiveSceneIndex(), kMainMenuScene) << "waits for the answer";
  // Calling an empty std::function throws, so the held answer is checked first.
  ASSERT_TRUE(services.heldAnswer);
  services.heldAnswer(false);  // whatever the answer
  tutorial.runner.Step();
  EXPECT_EQ(tutorial.runner.engine().Scenes().ActiveSceneIndex(), kMainMenuScene);
}

// With no report there is no answer to wait for, so one frame after the last step is enough to
// reach the menu.
TEST_F(StepMachine, SignedOutTheEndReportsNothingButStillReturnsToTheMenu) {
  AdvanceTo(31);
  tutorial.FinishStep();
  tutorial.runner.Step();
  EXPECT_EQ(services.reports, 0);
  EXPECT_FALSE(tutorial.runner.settings.HasKey(LocalGameServices::ProgressKey(kTutorialAchievement)));
  EXPECT_EQ(tutorial.runner.engine().Scenes().ActiveSceneIndex(), kMainMenuScene);
}

TEST_F(StepMachine, TouchesAndPressesAfterTheEndDoNothing) {
  SignIn();
  tutorial.runner.engine().SetGameServices(nullptr);
  AdvanceTo(31);
  tutorial.FinishStep();
  // The queue is empty now, so both calls have to cope with there being no current step.
  tutorial.steps->ConfirmEvent();
  tutorial.steps->NextEvent();
  tutorial.runner.Step(3);
  EXPECT_EQ(Plays("SFX/click"), 3u) << "only the touches of steps 5, 20 and 21";
}

}  // namespace
}  // namespace mb::test

namespace mb::test {
namespace {

// Both events are given a target and a trigger; only the flags differ. A target is kept only if
// the selection flag is set and a trigger only if the animation flag is, so leftover arguments
// cannot affect a plain step.
TEST(TutorialEventConstructor, KeepsATargetOnlyForSelectionAndATriggerOnlyForAnimation) {
  HeadlessRunner runner;
  GameObject& target = runner.engine().World().Create("target");
  const TutorialEvent plain({}, true, nullptr, "text", {1.0f, 2.0f, 0.0f}, &target, false, false, "Open");
  EXPECT_EQ(plain.ConfirmObject, nullptr);
  EXPECT_FALSE(plain.IsAnimationEvent);
  EXPECT_TRUE(plain.AnimationTrigger.empty());
  EXPECT_EQ(plain.eventState, EventState::Inactive);
  const TutorialEvent chosen({}, true, nullptr, "text", {}, &target, true, true, "Open");
  EXPECT_EQ(chosen.ConfirmObject, &target);
  EXPECT_EQ(chosen.AnimationTrigger, "Open");
  EXPECT_EQ(TutorialEvent(7).EventType, 7);
}

// One object starts hidden and one shown, so showing both or hiding both would change one of them.
// The step is marked as an animation but has a null trigger and no dialog box, and must still
// open, become idle and finish.
TEST(StepMachineAlone, AnAnimationStepWithoutATriggerNeitherShowsNorHides) {
  HeadlessRunner runner;
  SceneWorld& world = runner.engine().World();
  auto& steps = world.Create("steps").AddComponent<TutorialEventHandler>();
  GameObject& hidden = world.Create("hidden");
  hidden.SetActive(false);
  GameObject& shown = world.Create("shown");
  steps.AddEvent(TutorialEvent({&hidden, &shown}, false, nullptr, "", {}, nullptr, false, true, nullptr));
  // Reading front() is valid here because the step stays in the queue until it has closed; the
  // second wait checks for an empty queue instead.
  ASSERT_TRUE(runner.RunUntil([&] { return steps.TutorialEvents.front().eventState == EventState::Idle; }, 120));
  runner.Step();
  steps.NextEvent();
  ASSERT_TRUE(runner.RunUntil([&] { return steps.TutorialEvents.empty(); }, 120));
  runner.Step();
  EXPECT_FALSE(hidden.ActiveSelf());
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_TRUE(steps.TutorialDone) << "the empty queue ends the tutorial";
}

}  // namespace
}  // namespace mb::test
