/*
 * This plays the front step of the tutorial queue through Press. It times how long the step has
 * stayed in its current state and, once that state's delay has passed, presses the centre of the
 * confirm target or of the dialog box's button.
 */
#include "tutorial/TutorialAutopilot.h"

#include "engine/Engine.h"
#include "engine/UI.h"
#include "tutorial/TutorialEventHandler.h"

namespace mb {

void TutorialAutopilot::Start() {
  if (!tutorialEventHandler) {
    tutorialEventHandler = engine().World().FindObjectOfType<TutorialEventHandler>();
  }
}

void TutorialAutopilot::Update() {
  if (!tutorialEventHandler || tutorialEventHandler->TutorialEvents.empty() || !Press) {
    return;
  }
  const TutorialEvent& step = tutorialEventHandler->TutorialEvents.front();
  const int state = static_cast<int>(step.eventState);
  if (&step != step_ || state != state_) {
    // The address is kept only for comparison, so it does no harm once the step has been popped.
    step_ = &step;
    state_ = state;
    since_ = Time().time;
  }
  const float waited = Time().time - since_;
  const GameObject* target = nullptr;
  if (step.eventState == EventState::Confirm && waited >= TouchDelay) {
    target = step.ConfirmObject;
  } else if (step.eventState == EventState::Idle && waited >= ReadingTime && step.DialogBox) {
    const auto* button = step.DialogBox->GetComponentInChildren<UIButton>();
    target = button ? &button->gameObject() : nullptr;
  }
  if (target) {
    const Vector3 at = target->transform.Position();
    Press({at.x, at.y});
    // A start one second ahead lengthens the next wait: an Idle step that doesn't react is pressed
    // again after 3.5 s, not 2.5 s.
    since_ = Time().time + 1.0f;  // one press, then give it time to take effect
  }
}

}  // namespace mb
