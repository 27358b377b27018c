/*
 * Supplies recipes rather than finished objects: each Prefab function returns a name with a
 * function that fits out an object with its components. The token's recipe carries those of its
 * trail dot and end burst, so its handler can spawn them during the flight. The two Add functions
 * instead work on an object that already exists. Where a variant is passed, it selects between a
 * handler and its SP_ counterpart.
 */
#include "common/VariantComponents.h"
#include "effects/EffectContent.h"

#include "board/MatchController.h"
#include "effects/ParticleEffectHandler.h"
#include "effects/PointEffectHandler.h"
#include "effects/PointEffectTrailHandler.h"
#include "effects/PointEndEffectHandler.h"
#include "effects/RemoveEffectHandler.h"
#include "effects/RemoveEffectSpawner.h"
#include "effects/SelectionSlotEffectHandler.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

namespace mb {

namespace {
// Pixels on the 1080-wide overlay: a dot a little smaller than the token it follows, a burst
// the token's size before it grows threefold.
constexpr float kTrailDotSize = 36.0f;
constexpr float kBurstSize = 64.0f;
}  // namespace

Prefab PointTokenPrefab(GameVariant variant) {
  // The variant is captured by value because the returned Prefab outlives this call.
  return Prefab{"PointToken", [variant](GameObject& object) {
                  auto& image = object.AddComponent<UIImage>();
                  image.sprite = Sprite{"Effect/PointToken"};
                  // PointEffectHandler::ActivateEffect turns the image on at launch.
                  image.enabled = false;
                  auto& flight = AddVariantComponent<PointEffectHandler, SP_PointEffectHandler>(object, variant);
                  // The handler skips a dot or burst whose template is empty, so without these two
                  // lines the effects would be missing with no error.
                  flight.TrailEffectTemplate = TrailDotPrefab();
                  flight.EndEffectTemplate = EndBurstPrefab();
                }};
}

Prefab TrailDotPrefab() {
  return Prefab{"PointTrail", [](GameObject& object) {
                  object.AddComponent<UIRect>(kTrailDotSize, kTrailDotSize);
                  auto& image = object.AddComponent<UIImage>();
                  image.sprite = Sprite{"Effect/Trail"};
                  // The trail handler changes only the scale, so this opacity holds for the dot's
                  // whole life.
                  image.color.a = 0.8f;
                  object.AddComponent<PointEffectTrailHandler>();
                }};
}

Prefab EndBurstPrefab() {
  return Prefab{"PointBurst", [](GameObject& object) {
                  object.AddComponent<UIRect>(kBurstSize, kBurstSize);
                  object.AddComponent<UIImage>().sprite = Sprite{"Effect/Burst"};
                  object.AddComponent<PointEndEffectHandler>();
                }};
}

Prefab ChargeEffectPrefab() {
  return Prefab{"ChargeEffect", [](GameObject& object) {
                  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Effect/Charge"};
                  // No time is set here; the glow's maker schedules its end with SetDestroyDelay.
                  object.AddComponent<ParticleEffectHandler>();
                }};
}

Prefab SmokeParticlePrefab() {
  return Prefab{"Smoke", [](GameObject& object) {
                  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Effect/Smoke"};
                  object.AddComponent<RemoveEffectHandler>();
                }};
}

void AddSmokePuff(GameObject& object) {
  object.AddComponent<RemoveEffectSpawner>().SmokeParticleTemplate = SmokeParticlePrefab();
}

void AddSelectionPulse(GameObject& halo, GameVariant variant, MatchController& match) {
  auto& pulse = AddVariantComponent<SelectionSlotEffectHandler, SP_SelectionSlotEffectHandler>(halo, variant);
  // Only a pointer is kept, so the match must outlive its use by the pulse.
  pulse.multiplayerHandler = &match;
  pulse.RestsWhenShown = true;
}

}  // namespace mb
