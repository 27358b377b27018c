/*
 * The constructor copies a step's description and lets the flags decide which optional arguments
 * are kept; the running state stays at its defaults, so a step begins as Inactive.
 */
#include "tutorial/TutorialEvent.h"

#include <utility>

namespace mb {

TutorialEvent::TutorialEvent(const std::vector<GameObject*>& eventObjects, bool useDialogBox, GameObject* dialogBox,
                             std::string dialogBoxText, Vector3 dialogBoxPosition, GameObject* confirmObject,
                             bool isSelectionEvent, bool isAnimationEvent, const char* animationTrigger)
    : UseDialogBox(useDialogBox),
      DialogBox(dialogBox),
      DialogBoxText(std::move(dialogBoxText)),
      DialogBoxPosition(dialogBoxPosition),
      EventObjects(eventObjects),
      IsSelectionEvent(isSelectionEvent) {
  // IsSelectionEvent stays set even without a target, so StepOpen tests both before it waits for a
  // touch.
  if (isSelectionEvent && confirmObject) {
    ConfirmObject = confirmObject;
  }
  if (isAnimationEvent) {
    IsAnimationEvent = true;
    if (animationTrigger) {
      AnimationTrigger = animationTrigger;
    }
  }
}

}  // namespace mb
