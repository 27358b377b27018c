#pragma once
// A puff of smoke: a number of smoke particles sent off at once from the spawner's place, each
// turned at random. The spawner stays; whatever carries it decides when it goes.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace mb {

class RemoveEffectSpawner : public Component {
 public:
  void Awake() override;
  // The first puff comes at the first frame, once the carrier has set the template.
  void Start() override;
  bool HasUpdate() const override { return false; }

  // One more puff at the place the spawner was created.
  void Spawn();
  // Kept for callers that aim puffs; the smoke spreads evenly, so it has no effect.
  void SetVelocity(Vector3 /*dir*/, float /*strength*/) {}

  Prefab SmokeParticleTemplate;
  int NumSmokeParticles = 15;
  float Lifetime = 1.0f;
  float MinMoveDistance = 1.0f;
  float MaxMoveDistance = 5.0f;
  float ScaleTime = 0.2f;
  float FadeDelay = 0.5f;
  float FadeTime = 0.25f;
  float RotationDelta = 10.0f;
  float SizeDelta = 0.5f;

 private:
  Vector3 origin_;
};

}  // namespace mb
