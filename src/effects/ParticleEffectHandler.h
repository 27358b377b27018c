#pragma once
// A timed effect: it removes itself at a set moment and may leave a follow-up effect behind
// (the charge glow of a cleared block gives way to its removal puff this way).


#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/Scene.h"

namespace mb {

class ParticleEffectHandler : public Component {
 public:
  void Update() override;

  // The effect goes this long after its moment.
  static constexpr float kFinalDelay = 0.1f;

  void SetDestroyDelay(float delay);
  void SetDeathEffectTemplate(const Prefab& deathEffect, float lifeTime);

  Prefab DeathEffect;
  bool UseDeathEffect = false;
  float DestroyTime = kNotScheduled;
  float DeathEffectLifeTime = kNotScheduled;  // kept for the effect's owner
};

}  // namespace mb
