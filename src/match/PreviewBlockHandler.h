#pragma once
// The arrival of a new active block: it arcs from the top of the preview column to slot 7,
// spinning once, then lands square and starts to wobble.

#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class PreviewBlockHandler : public Component {
 public:
  explicit PreviewBlockHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Awake() override;
  void Update() override;

  static Vector3 GetQuadraticCoordinates(float t, Vector3 p0, Vector3 c0, Vector3 p1);
  // Advances EffectTime by the smoothed frame time and returns the curve point at the new time.
  Vector3 GetQuadraticCoordinates(Vector3 p0, Vector3 c0, Vector3 p1);
  void ActivateMovement(float moveLength);

  const GameVariant Variant;
  Vector3 StartPoint{7.0f, 3.95f, 0.0f};
  Vector3 MiddlePoint{7.0f, 6.0f, 0.0f};
  Vector3 EndPoint{2.0f, 5.0f, 0.0f};
  bool IsActive = false;
  float EffectLength = 0.0f;
  float EffectTime = 0.0f;
};

class SP_PreviewBlockHandler : public PreviewBlockHandler {
 public:
  SP_PreviewBlockHandler() : PreviewBlockHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
