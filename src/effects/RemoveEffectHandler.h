#pragma once
// One smoke particle of a puff: it shoots out on a random heading and brakes hard, grows in,
// spins, fades, and goes when its life is over.

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class SpriteRenderer;

// Easing: t^n, and 1 - (1 - t)^n (an ease-out of power n).
float SmoothStart(float t, int n);
float SmoothStop(float t, int n);

class RemoveEffectHandler : public Component {
 public:
  void Awake() override;
  void Update() override;

  // The ease-out that brakes the particle.
  static constexpr int kBrakePower = 10;

  void Activate(float lifetime, float minDistance, float maxDistance, float scaleTime, float fadeDelay,
                float fadeTime, float rotationDelta, float sizeDelta);

  bool IsActive = false;
  float Lifetime = 1.0f;
  float MinMoveDistance = 1.0f;
  float MaxMoveDistance = 5.0f;
  float ScaleTime = 0.2f;
  float FadeDelay = 0.0f;
  float FadeTime = 0.0f;
  float EffectTime = 0.0f;   // age
  float EffectTime2 = 0.0f;  // time faded
  Vector3 StartPosition;
  Vector3 TargetPosition;
  float MoveDistance = 0.0f;
  Vector3 MoveDirection;
  float RotationDelta = 25.0f;  // degrees per second
  Quaternion TargetRotation;    // kept for the scene's templates; the spin is RotationDelta's
  float SizeDelta = 0.5f;
  SpriteRenderer* sRenderer = nullptr;

 private:
  void Fade(float interval);
};

}  // namespace mb
