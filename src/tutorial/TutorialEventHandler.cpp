/*
 * The front step of the queue runs as a state machine: Inactive, Open, Confirm if it has a target
 * to touch, Idle, Close, Done, and then it is popped. Open and Close last until TransitionTime,
 * which is set on entering them, while Confirm and Idle wait for flags that ConfirmEvent and
 * NextEvent raise from outside. An empty queue ends the tutorial, so the steps must be queued
 * before the first Update.
 */
#include "tutorial/TutorialEventHandler.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "events/TutorialSoundHandler.h"
#include "ui/DialogBoxProperties.h"

namespace mb {

void TutorialEventHandler::Start() { tutorialSoundHandler = gameObject().GetComponent<TutorialSoundHandler>(); }

void TutorialEventHandler::Update() {
  if (TutorialEvents.empty()) {
    activeEvent = nullptr;
    if (!TutorialDone) {
      CloseTutorial();
    }
    return;
  }
  activeEvent = &TutorialEvents.front();
  TutorialEvent& step = *activeEvent;
  // Text and position are written before the box opens, because steps can share one box.
  // EventActive is set here too, or the check below would drop the step before it had run.
  if (step.eventState == EventState::Inactive) {
    if (step.UseDialogBox && step.DialogBox) {
      if (auto* properties = step.DialogBox->GetComponent<DialogBoxProperties>(); properties && properties->DialogBoxText) {
        properties->DialogBoxText->text = step.DialogBoxText;
      }
      step.DialogBox->transform.localPosition = step.DialogBoxPosition;
    }
    step.EventActive = true;
  }
  if (!step.EventActive) {
    // The pointer is cleared first because the pop destroys the step it refers to. Done only
    // lowers EventActive, so the pop comes one frame after it and the next step begins a frame
    // later still.
    activeEvent = nullptr;
    TutorialEvents.pop_front();
    TutorialEvents.shrink_to_fit();
    return;
  }
  const float now = Time().time;
  switch (step.eventState) {
    case EventState::Inactive:
      step.eventState = EventState::Open;
      // With the interval of 0.5, a box opened at 10.0 s keeps StepOpen waiting until 10.5 s.
      TransitionTime = now + TransitionInterval;
      FireDialogBox(step, "OpenDB");
      PlaySound(kOpenSound, kTransitionVolume);
      break;
    case EventState::Open: StepOpen(step, now); break;
    case EventState::Confirm: StepConfirm(step); break;
    case EventState::Idle: StepIdle(step, now); break;
    case EventState::Close: StepClose(step, now); break;
    case EventState::Done: step.EventActive = false; break;
  }
}

void TutorialEventHandler::StepOpen(TutorialEvent& step, float now) {
  if (now < TransitionTime) {
    return;
  }
  // A selection step without a target would wait for a touch that cannot come, so it goes straight
  // to Idle.
  if (step.IsSelectionEvent && step.ConfirmObject) {
    step.eventState = EventState::Confirm;
    step.ConfirmObject->SetActive(true);
  } else {
    step.eventState = EventState::Idle;
  }
  TransitionTime = kNotScheduled;
}

void TutorialEventHandler::StepConfirm(TutorialEvent& step) {
  if (!step.EventConfirmed) {
    return;
  }
  step.eventState = EventState::Idle;
  step.EventConfirmed = false;
  // StepOpen enters Confirm only with a target set, so the pointer is used without a check.
  step.ConfirmObject->SetActive(false);
}

void TutorialEventHandler::StepIdle(TutorialEvent& step, float now) {
  // EventObjectsActive limits this to once per step; without it an animation trigger would fire
  // again on every idle frame.
  if (!step.EventObjects.empty() && !step.EventObjectsActive) {
    ActivateObjects(step);
    step.EventObjectsActive = true;
  }
  if (step.NextEvent) {
    step.eventState = EventState::Close;
    step.NextEvent = false;
    TransitionTime = now + TransitionInterval;
    FireDialogBox(step, "CloseDB");
    PlaySound(kCloseSound, kTransitionVolume);
  }
}

void TutorialEventHandler::StepClose(TutorialEvent& step, float now) {
  // Highlights go as the box starts to close; animated objects stay where their clip left them.
  if (step.EventObjectsActive && !step.IsAnimationEvent) {
    for (GameObject* object : step.EventObjects) {
      if (object) {
        object->SetActive(false);
      }
    }
  }
  if (now < TransitionTime) {
    return;
  }
  step.eventState = EventState::Done;
  TransitionTime = kNotScheduled;
}

void TutorialEventHandler::ActivateObjects(TutorialEvent& step) {
  for (GameObject* object : step.EventObjects) {
    if (!object) {
      continue;
    }
    // Highlights are switched on, but animated objects only receive the trigger and keep their
    // active state. One without an Animator is passed over.
    if (!step.IsAnimationEvent) {
      object->SetActive(true);
    } else if (auto* animator = object->GetComponent<Animator>(); animator && !step.AnimationTrigger.empty()) {
      animator->SetTrigger(step.AnimationTrigger);
    }
  }
}

void TutorialEventHandler::FireDialogBox(const TutorialEvent& step, const char* trigger) {
  if (step.DialogBox) {
    if (auto* animator = step.DialogBox->GetComponent<Animator>()) {
      animator->SetTrigger(trigger);
    }
  }
}

void TutorialEventHandler::PlaySound(int id, float volume) {
  if (tutorialSoundHandler) {
    tutorialSoundHandler->PlayAudioClip(id, volume, 1.0f);
  }
}

void TutorialEventHandler::ConfirmEvent() {
  if (TutorialEvents.empty() || TutorialEvents.front().eventState != EventState::Confirm) {
    return;
  }
  // This only records the touch; StepConfirm acts on it in the next Update.
  TutorialEvents.front().EventConfirmed = true;
  PlaySound(kClickSound, kClickVolume);
}

void TutorialEventHandler::NextEvent() {
  if (TutorialEvents.empty() || TutorialEvents.front().eventState != EventState::Idle) {
    return;
  }
  TutorialEvents.front().NextEvent = true;
}

void TutorialEventHandler::CloseTutorial() {
  // Set before the report goes out, so that Update, which still finds the queue empty, does not
  // close the tutorial again while the answer is pending.
  TutorialDone = true;
  IGameServices* services = engine().GameServices();
  if (!services || !services->IsSignedIn()) {
    // Nothing to report, but a finished tutorial must not leave the player on a dead screen.
    Log().Info("Tutorial finished while signed out: no achievement report");
    ReturnToMenu();
    return;
  }
  // The callback captures the engine and not this component, so it does not depend on the
  // component still existing when the answer arrives. It ignores the result: the menu loads
  // whether or not the report succeeded.
  Engine* running = &engine();
  services->ReportProgress(kTutorialAchievement, 100.0, [running](bool) {
    running->Scenes().LoadScene(kMainMenuScene);
  });
}

void TutorialEventHandler::ReturnToMenu() { engine().Scenes().LoadScene(kMainMenuScene); }

}  // namespace mb
