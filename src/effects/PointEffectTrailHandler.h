#pragma once
// One dot of a point token's trail: it shrinks from full size to nothing over its life, then goes.

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace mb {

class PointEffectTrailHandler : public Component {
 public:
  void Start() override;
  void Update() override;

  GameObject* gameCanvas = nullptr;
  float LifeTime = 5.0f;
  Transform* TrailTransform = nullptr;
  float ScaleDelta = 0.0f;  // seconds lived
};

// The single-player scene's dot behaves the same.
using SP_PointEffectTrailHandler = PointEffectTrailHandler;

}  // namespace mb
