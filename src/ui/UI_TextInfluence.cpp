/*
 * Swings an object along a cosine wave around the local position it had at Start, for as long as
 * IsActive is set.
 */
#include "ui/UI_TextInfluence.h"

#include <cmath>

#include "engine/Engine.h"

namespace mb {

void UI_TextInfluence::Start() { BaseOffset = transform().localPosition; }

void UI_TextInfluence::SetInfluenceValues(bool useLocalRotation, float speed, float timeOffset, float strength,
                                          bool isActive) {
  UseLocalRotation = useLocalRotation;
  Speed = speed;
  TimeOffset = timeOffset;
  Strength = strength;
  IsActive = isActive;
}

void UI_TextInfluence::SetBasePosition() { transform().localPosition = BaseOffset; }

void UI_TextInfluence::Update() {
  if (!IsActive) {
    return;
  }
  // With Strength 10, Speed 2 and TimeOffset 0, time 0 gives +10. The wave is added to BaseOffset,
  // not to the current position, so the object does not drift.
  const float wave = std::cos(Speed * Time().time + TimeOffset) * Strength;
  const Vector3 up = UseLocalRotation ? transform().localRotation * Vector3::Up() : Vector3::Up();
  transform().localPosition = BaseOffset + up * wave;
}

}  // namespace mb
