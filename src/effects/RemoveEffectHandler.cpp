/*
 * Activate draws a random target and resets the clocks, then Update moves, spins, grows and fades
 * the particle from its age until it destroys the object. The object must already stand at its
 * starting place when Activate is called, since the path is measured from there.
 */
#include "effects/RemoveEffectHandler.h"

#include <algorithm>
#include <cmath>

#include "effects/EffectRandom.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"

namespace mb {

float SmoothStart(float t, int n) { return std::pow(t, static_cast<float>(n)); }

// With n = 10 and t = 0.1 this gives 1 - 0.9^10, about 0.65: two thirds of the way in a tenth of
// the time.
float SmoothStop(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }

void RemoveEffectHandler::Awake() {
  transform().localScale = Vector3::Zero();
  sRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void RemoveEffectHandler::Activate(float lifetime, float minDistance, float maxDistance, float scaleTime,
                                   float fadeDelay, float fadeTime, float rotationDelta, float sizeDelta) {
  Lifetime = lifetime;
  MinMoveDistance = minDistance;
  MaxMoveDistance = maxDistance;
  ScaleTime = scaleTime;
  FadeDelay = fadeDelay;
  FadeTime = fadeTime;
  RotationDelta = rotationDelta;
  SizeDelta = sizeDelta;
  if (!sRenderer) {
    sRenderer = gameObject().GetComponent<SpriteRenderer>();
  }
  RandomSource& random = EffectRandom::Of(engine());
  const float u = random.Range(-1.0f, 1.0f);
  const float v = random.Range(-1.0f, 1.0f);
  // With u = v = 1 the heading is about 1.41 long, so a MoveDistance of 5 carries the particle
  // about 7.07 units.
  MoveDirection = Vector3{u, v, 0.0f};  // not normalised: corners fly further
  MoveDistance = random.Range(MinMoveDistance, MaxMoveDistance);
  StartPosition = transform().Position();
  TargetPosition = StartPosition + MoveDirection * MoveDistance;
  EffectTime = 0.0f;
  EffectTime2 = 0.0f;
  IsActive = true;
}

void RemoveEffectHandler::Update() {
  if (!IsActive) {
    return;
  }
  const float interval = Time().smoothDeltaTime;
  EffectTime += interval;
  const float a = SmoothStop(std::clamp(EffectTime / Lifetime, 0.0f, 1.0f), kBrakePower);
  if (EffectTime >= Lifetime) {
    IsActive = false;
    engine().World().Destroy(gameObject());
    return;
  }
  transform().SetPosition(Vector3::Lerp(StartPosition, TargetPosition, a));
  // The frame's small turn is multiplied onto the current rotation, so the spin carries on from
  // whatever angle the particle was created with.
  transform().localRotation = Quaternion::AngleAxis(RotationDelta * interval, Vector3::Forward()) * transform().localRotation;
  const float size = SizeDelta * std::clamp(EffectTime / ScaleTime, 0.0f, 1.0f);
  transform().localScale = Vector3::One() * size;
  // With a delay of 0.5, a fade of 0.25 and a life of 1, the particle is invisible from about 0.75
  // on.
  if (EffectTime > FadeDelay) {
    Fade(interval);
  }
}

void RemoveEffectHandler::Fade(float interval) {
  EffectTime2 += interval;
  if (!sRenderer) {
    return;
  }
  // Held at nothing once the fade is over, until the particle goes.
  const float alpha = FadeTime > 0.0f ? 1.0f - EffectTime2 / FadeTime : 0.0f;
  // Only alpha is written, which leaves the sprite's tint alone.
  sRenderer->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace mb
