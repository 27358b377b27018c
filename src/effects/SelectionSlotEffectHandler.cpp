/*
 * Each frame Update first notices whether the marker was just shown again, then lets the turn
 * clock start a grow or a shrink, then advances that transition, and pulses only when none is
 * running. RendererActive remembers which clock state was last acted on, so each change starts one
 * transition. BaseScale is the full size that all of these scale from.
 */
#include "effects/SelectionSlotEffectHandler.h"

#include <cmath>

#include "board/MatchController.h"
#include "engine/Engine.h"

namespace mb {

namespace {
constexpr Vector3 kHidden{0.0f, 0.0f, 1.0f};
}  // namespace

// For t = 0.07 and length 0.05 the cycle is 0.07 of 0.1, giving 0.05 - 0.02 = 0.03 on the way
// down.
float PingPong(float t, float length) {
  if (length <= 0.0f) {
    return 0.0f;
  }
  const float cycle = std::fmod(std::fabs(t), 2.0f * length);
  return length - std::fabs(cycle - length);
}

void SelectionSlotEffectHandler::Awake() {
  BaseScale = transform().localScale;
  transform().localScale = kHidden;
}

void SelectionSlotEffectHandler::Start() {
  if (multiplayerHandler) {
    return;
  }
  if (GameObject* handler = engine().World().FindWithTag(GameHandlerTag(Variant))) {
    multiplayerHandler = handler->GetComponent<MatchController>();
  }
}

void SelectionSlotEffectHandler::ScaleIn(float time) {
  transform().localScale = kHidden;
  ScaleLength = time;
  ScaleTime = 0.0f;
  IsScaleIn = InTransition = true;
}

void SelectionSlotEffectHandler::ScaleOut(float time) {
  ScaleLength = time;
  ScaleTime = 0.0f;
  IsScaleOut = InTransition = true;
}

// Clearing RendererActive makes a running clock look new to FollowTurnClock, which can then start
// the grow within the same frame.
void SelectionSlotEffectHandler::StartOverAtRest() {
  RendererActive = IsActive = false;
  IsScaleIn = IsScaleOut = InTransition = false;
  transform().localScale = BaseScale;
}

void SelectionSlotEffectHandler::Update() {
  const std::uint64_t frame = Time().frameCount;
  // A gap in the frame numbers means Update was not called in between, as when the marker was
  // hidden.
  const bool shownAgain = !stepped_ || frame != lastStepFrame_ + 1;
  stepped_ = true;
  lastStepFrame_ = frame;
  if (shownAgain && RestsWhenShown) {
    StartOverAtRest();
  }
  if (!multiplayerHandler || !multiplayerHandler->GameReady) {
    return;
  }
  FollowTurnClock();
  // Leaving when Animate returns false matters: Pulse would write a visible scale over the hidden
  // one.
  if (!IsActive || !Animate()) {
    return;
  }
  if (!InTransition) {
    Pulse();
  }
}

void SelectionSlotEffectHandler::FollowTurnClock() {
  if (!multiplayerHandler->MyTurn) {
    return;  // the opponent's turn leaves the marker as it is
  }
  const bool clockRuns = multiplayerHandler->TurnOverTime != kNotScheduled;
  if (clockRuns && !RendererActive) {
    RendererActive = true;
    ScaleIn(kTransitionLength);
    IsActive = true;
  } else if (!clockRuns && RendererActive) {
    RendererActive = false;
    ScaleOut(kTransitionLength);
  }
}

bool SelectionSlotEffectHandler::Animate() {
  if (IsScaleIn) {
    ScaleTime += Time().smoothDeltaTime;
    const float k = ScaleTime / ScaleLength;
    if (k <= 1.0f) {
      transform().localScale = BaseScale * k;
    } else {
      // The scale is not set to full here because Pulse writes it later in this frame.
      IsScaleIn = InTransition = false;
    }
  }
  if (IsScaleOut) {
    ScaleTime += Time().smoothDeltaTime;
    const float k = ScaleTime / ScaleLength;
    if (k <= 1.0f) {
      transform().localScale = BaseScale * (1.0f - k);
    } else {
      transform().localScale = kHidden;
      IsScaleOut = InTransition = IsActive = false;
      return false;
    }
  }
  return true;
}

void SelectionSlotEffectHandler::Pulse() {
  // With the default values one pulse takes 0.1 / 0.125 = 0.8 seconds and takes at most 0.05 off
  // the width and height scales.
  const float p = PingPong(Time().time * Speed, scaleDelta);
  transform().localScale = Vector3{BaseScale.x - p, BaseScale.y - p, BaseScale.z};
}

}  // namespace mb
