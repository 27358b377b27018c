/*
 * Offsets the panel from the rest place stored in Awake, so the offsets never add up. Update
 * circles until Stop is called; the deadline counts only for callers of ShakeOverTime.
 */
#include "effects/UIElementShake.h"

#include <cmath>

#include "engine/Engine.h"

namespace mb {

void UIElementShake::Awake() { BasePosition = transform().localPosition; }

void UIElementShake::Activate() {
  if (IsActive) {
    Stop();
  }
  transform().localPosition = BasePosition;
  posX = 0.0f;
  posY = 0.0f;
  IsActive = true;
  // Activated at time 20 with a duration of 10, the deadline is 30.
  EffectLength = Time().time + ShakeDuration;
}

void UIElementShake::Stop() {
  transform().localPosition = BasePosition;
  posX = 0.0f;
  posY = 0.0f;
  IsActive = false;
  Shake = false;
}

void UIElementShake::ApplyOffset() {
  const float now = Time().time;
  // Cosine and sine of one angle trace a circle of radius ShakeStrength.
  posX = ShakeStrength * std::cos(ShakeSpeed * now);
  posY = ShakeStrength * std::sin(ShakeSpeed * now);
  transform().localPosition = Vector3{BasePosition.x + posX, BasePosition.y + posY, 0.0f};
}

void UIElementShake::Update() {
  if (IsActive) {
    ApplyOffset();
  }
}

void UIElementShake::ShakeOverTime() {
  if (!IsActive) {
    return;
  }
  Shake = Time().time < EffectLength;
  if (Shake) {
    ApplyOffset();
  } else {
    transform().localPosition = BasePosition;
    posX = 0.0f;
    posY = 0.0f;
    IsActive = false;
  }
}

}  // namespace mb
