#pragma once
// One tutorial step: the dialog box text and where the box stands, the touch target a selection
// step waits for, and the objects the step shows (highlights) or animates (staged blocks).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace mb {

class GameObject;

enum class EventState : std::int32_t { Inactive = 0, Open = 1, Idle = 2, Confirm = 3, Close = 4, Done = 5 };

class TutorialEvent {
 public:
  TutorialEvent() = default;
  explicit TutorialEvent(std::int32_t eventType) : EventType(eventType) {}
  // A selection step keeps its target only when it has one; only an animation step keeps a
  // trigger. Absent objects in the list are kept as given (the step machine skips them).
  TutorialEvent(const std::vector<GameObject*>& eventObjects, bool useDialogBox, GameObject* dialogBox,
                std::string dialogBoxText, Vector3 dialogBoxPosition, GameObject* confirmObject,
                bool isSelectionEvent, bool isAnimationEvent, const char* animationTrigger);

  void AddEventObject(GameObject* eventObject) { EventObjects.push_back(eventObject); }

  std::int32_t EventType = 0;
  bool UseDialogBox = false;
  GameObject* DialogBox = nullptr;
  std::string DialogBoxText;
  bool DialogBoxIsOpened = false;
  bool DialogBoxIsClosed = false;
  Vector3 DialogBoxPosition;
  GameObject* ConfirmObject = nullptr;
  bool NextEvent = false;
  bool EventConfirmed = false;
  std::vector<GameObject*> EventObjects;
  bool EventObjectsActive = false;
  bool IsAnimationEvent = false;
  std::string AnimationTrigger;  // empty unless an animation step
  EventState eventState = EventState::Inactive;
  bool EventActive = false;
  bool IsSelectionEvent = false;
};

}  // namespace mb
