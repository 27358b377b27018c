#pragma once
// A bare tutorial: the script, the step machine and the sound component on one object, named
// stand-ins for every highlight (E0 ... E14) and staged object (O0 ... O30), and a dialog box
// with its label and animator. Enough to run the steps without the staged scene's look.

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/UI.h"
#include "events/TutorialSoundHandler.h"
#include "platform/headless/Headless.h"
#include "tutorial/TutorialEventHandler.h"
#include "tutorial/TutorialHandler.h"
#include "ui/DialogBoxProperties.h"

namespace mb::test {

struct BareTutorial {
  explicit BareTutorial(int highlights = TutorialHandler::kEventObjectCount,
                        int objects = TutorialHandler::kObjectCount) {
    SceneWorld& world = runner.engine().World();
    GameObject& handler = world.Create("TutorialHandler");
    sound = &handler.AddComponent<TutorialSoundHandler>();
    steps = &handler.AddComponent<TutorialEventHandler>();
    script = &handler.AddComponent<TutorialHandler>();
    for (int i = 0; i < highlights; ++i) {
      marks.push_back(&world.Create("E" + std::to_string(i)));
    }
    for (int i = 0; i < objects; ++i) {
      GameObject& object = world.Create("O" + std::to_string(i));
      object.AddComponent<Animator>();
      staged.push_back(&object);
    }
    box = &world.Create("TutorialDialogBox");
    boxAnimator = &box->AddComponent<Animator>();
    text = &world.Create("DialogBoxText", box).AddComponent<UIText>();
    box->AddComponent<DialogBoxProperties>().DialogBoxText = text;
    script->TutorialEventObjects = marks;
    script->TutorialObjects = staged;
    script->TutorialDialogBox = box;
  }

  Animator& AnimatorOf(int entry) const { return *staged[static_cast<std::size_t>(entry)]->GetComponent<Animator>(); }
  EventState State() const { return steps->TutorialEvents.front().eventState; }
  std::size_t StepsLeft() const { return steps->TutorialEvents.size(); }

  // Steps frames until the running step reaches the state (false after ten seconds).
  bool RunUntilState(EventState state) {
    return runner.RunUntil([&] { return !steps->TutorialEvents.empty() && State() == state; }, 600);
  }
  // Steps frames until the running step waits for the player: for its target or its button.
  bool RunUntilWaiting() {
    return runner.RunUntil(
        [&] { return !steps->TutorialEvents.empty() && (State() == EventState::Idle || State() == EventState::Confirm); },
        600);
  }
  // Presses the button once the step is idle and runs until the next step has started.
  void FinishStep() {
    const std::size_t left = StepsLeft();
    ASSERT_TRUE(RunUntilState(EventState::Idle));
    steps->NextEvent();
    ASSERT_TRUE(runner.RunUntil([&] { return StepsLeft() < left; }, 600));
  }

  HeadlessRunner runner;
  TutorialSoundHandler* sound = nullptr;
  TutorialEventHandler* steps = nullptr;
  TutorialHandler* script = nullptr;
  std::vector<GameObject*> marks;
  std::vector<GameObject*> staged;
  GameObject* box = nullptr;
  Animator* boxAnimator = nullptr;
  UIText* text = nullptr;
};

}  // namespace mb::test
