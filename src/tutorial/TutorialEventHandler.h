#pragma once
// The tutorial's step machine. It presents the queued steps one at a time in the shared dialog
// box: opens it (0.5 s), waits for a touch on a selection step's target, shows the step's
// highlights or fires its animations, waits for the box's button, closes the box (0.5 s) and goes
// on. When the queue has run empty it reports the tutorial achievement and returns to the menu.

#include <deque>
#include <string>

#include "common/SceneCatalogue.h"
#include "engine/Component.h"
#include "engine/Time.h"
#include "tutorial/TutorialEvent.h"

namespace mb {

class TutorialSoundHandler;

inline constexpr const char* kTutorialAchievement = "achievement_tutorial_complete";

class TutorialEventHandler : public Component {
 public:
  void Start() override;
  void Update() override;

  void AddEvent(TutorialEvent tutorialEvent) { TutorialEvents.push_back(std::move(tutorialEvent)); }
  // Bound to the touch targets: counts only while the running step waits for its target.
  void ConfirmEvent();
  // Bound to the dialog box's button: counts only while the running step is idle, so a press
  // during a transition is lost and must be repeated.
  void NextEvent();
  void CloseTutorial();

  // The clips of the tutorial (0 click, 1 rising, 2 falling).
  static constexpr int kClickSound = 0;
  static constexpr int kOpenSound = 1;
  static constexpr int kCloseSound = 2;
  static constexpr float kClickVolume = 0.1f;
  static constexpr float kTransitionVolume = 0.03f;

  TutorialSoundHandler* tutorialSoundHandler = nullptr;
  // A deque keeps activeEvent valid while steps are appended behind it.
  std::deque<TutorialEvent> TutorialEvents;
  TutorialEvent* activeEvent = nullptr;
  float TransitionTime = kNotScheduled;
  float TransitionInterval = 0.5f;
  float ConfirmEventTime = kNotScheduled;
  bool TutorialDone = false;

 private:
  void StepOpen(TutorialEvent& step, float now);
  void StepConfirm(TutorialEvent& step);
  void StepIdle(TutorialEvent& step, float now);
  void StepClose(TutorialEvent& step, float now);
  void ActivateObjects(TutorialEvent& step);
  void FireDialogBox(const TutorialEvent& step, const char* trigger);
  void PlaySound(int id, float volume);
  void ReturnToMenu();
};

}  // namespace mb
