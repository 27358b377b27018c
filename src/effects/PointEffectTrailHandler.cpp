/*
 * Sums smoothed frame time and scales the dot by the share of LifeTime left: after 2 of 5 seconds,
 * k is 0.4 and the scale 0.6.
 */
#include "effects/PointEffectTrailHandler.h"

#include "engine/Engine.h"

namespace mb {

void PointEffectTrailHandler::Start() {
  TrailTransform = &transform();
  if (gameCanvas && transform().Parent() != gameCanvas) {
    gameObject().SetParent(gameCanvas, true);
  }
}

void PointEffectTrailHandler::Update() {
  ScaleDelta += Time().smoothDeltaTime;
  const float k = ScaleDelta / LifeTime;
  if (k <= 1.0f) {
    transform().localScale = Vector3::One() * (1.0f - k);
  } else {
    engine().World().Destroy(gameObject());
  }
}

}  // namespace mb
