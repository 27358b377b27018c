/*
 * Nothing moves until StartTime, which SetStartTime places in the future; from then on Update
 * drives a growth clock and a fade clock side by side. The growth clock decides the object's life:
 * once ScaleDelta has passed LifeTime, the object is destroyed, whether or not the fade is over.
 */
#include "effects/PointEndEffectHandler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/UI.h"

namespace mb {

void PointEndEffectHandler::Awake() {
  // Unseen from the first frame, however long its start is off.
  transform().localScale = Vector3{0.0f, 0.0f, 1.0f};
}

void PointEndEffectHandler::Start() {
  EndEffectTransform = &transform();
  if (gameCanvas && transform().Parent() != gameCanvas) {
    gameObject().SetParent(gameCanvas, true);
  }
  MainImage = gameObject().GetComponentInChildren<UIImage>();
  if (MainImage) {
    MainColor = MainImage->color;
  }
}

void PointEndEffectHandler::SetStartTime(float delay, float fadeOutTime) {
  StartTime = Time().time + delay;
  FadeOutDuration = fadeOutTime;
}

void PointEndEffectHandler::Update() {
  if (Time().time >= StartTime) {
    FadeOut = true;
    if (ScaleDelta / LifeTime <= 1.0f) {
      Grow();
    } else {
      engine().World().Destroy(gameObject());
      return;
    }
  }
  if (FadeOut) {
    Fade();
  }
}

void PointEndEffectHandler::Grow() {
  // Added after Update's test, so the last step can overshoot: 0.99 plus 0.02 of a 1-second life
  // gives k = 1.01 and scale 3.03.
  ScaleDelta += Time().smoothDeltaTime;
  const float k = ScaleDelta / LifeTime;
  transform().localScale = Vector3{3.0f * k, 3.0f * k, 1.0f};
  transform().localRotation = Quaternion::AngleAxis(k * RotationSpeed, Vector3::Forward());
}

void PointEndEffectHandler::Fade() {
  // Negated so that a zero duration stops too: 0/0 is NaN, which fails every comparison.
  if (!(FadeOutDelta / FadeOutDuration <= 1.0f)) {
    FadeOut = false;  // keeps its last colour
    return;
  }
  FadeOutDelta += Time().smoothDeltaTime;
  const float k = std::clamp(FadeOutDelta / FadeOutDuration, 0.0f, 1.0f);
  if (MainImage) {
    MainImage->color = Color{MainColor.r, MainColor.g, MainColor.b, 1.0f - k};
  }
}

}  // namespace mb
