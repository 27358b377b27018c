/*
 * Update waits for DestroyTime, then acts once: it clears the time, spawns the follow-up effect if
 * one is set, and asks for its own removal. Clearing the time keeps later updates during the final
 * delay from repeating this.
 */
#include "effects/ParticleEffectHandler.h"

#include "engine/Engine.h"

namespace mb {

void ParticleEffectHandler::SetDestroyDelay(float delay) { DestroyTime = Time().time + delay; }

void ParticleEffectHandler::SetDeathEffectTemplate(const Prefab& deathEffect, float lifeTime) {
  UseDeathEffect = true;
  DeathEffect = deathEffect;
  DeathEffectLifeTime = Time().time + lifeTime;
}

void ParticleEffectHandler::Update() {
  if (Time().time < DestroyTime) {
    return;
  }
  DestroyTime = kNotScheduled;
  if (UseDeathEffect) {
    UseDeathEffect = false;
    if (DeathEffect) {
      engine().World().Instantiate(DeathEffect, transform().Position());
    }
  }
  engine().World().Destroy(gameObject(), kFinalDelay);
}

}  // namespace mb
