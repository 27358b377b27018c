/*
 * Enables the button only while the first queued event is Idle; an empty queue leaves it disabled.
 */
#include "tutorial/NextButtonLook.h"

#include "engine/UI.h"
#include "tutorial/TutorialEventHandler.h"

namespace mb {

void NextButtonLook::Update() {
  if (!Button || !tutorialEventHandler) {
    return;
  }
  const auto& steps = tutorialEventHandler->TutorialEvents;
  Button->interactable = !steps.empty() && steps.front().eventState == EventState::Idle;
}

}  // namespace mb
