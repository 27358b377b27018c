/*
 * Instantiates the template NumSmokeParticles times at one remembered place and hands each copy's
 * handler the settings held here, after which the particles run by themselves.
 */
#include "effects/RemoveEffectSpawner.h"

#include "effects/EffectRandom.h"
#include "effects/RemoveEffectHandler.h"
#include "engine/Engine.h"

namespace mb {

// Remembered once, so moving the spawner later does not move its puffs.
void RemoveEffectSpawner::Awake() { origin_ = transform().Position(); }

void RemoveEffectSpawner::Start() { Spawn(); }

void RemoveEffectSpawner::Spawn() {
  if (!SmokeParticleTemplate) {
    return;
  }
  RandomSource& random = EffectRandom::Of(engine());
  for (int i = 0; i < NumSmokeParticles; ++i) {
    const Quaternion turn = Quaternion::AngleAxis(random.Range(0.0f, 359.0f), Vector3::Forward());
    GameObject& particle = engine().World().Instantiate(SmokeParticleTemplate, origin_, turn);
    if (auto* smoke = particle.GetComponent<RemoveEffectHandler>()) {
      smoke->Activate(Lifetime, MinMoveDistance, MaxMoveDistance, ScaleTime, FadeDelay, FadeTime, RotationDelta,
                      SizeDelta);
    }
  }
}

}  // namespace mb
