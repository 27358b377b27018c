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
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

namespace mb {

namespace {
// Slot 7, above the middle column, where every active block lands; just in front of it.
constexpr Vector3 kMarkerPlace{2.0f, 5.0f, -0.05f};
// The ring sits around a block, a little larger than it.
constexpr float kMarkerSize = 1.3f;
}  // namespace

Prefab PointTokenPrefab(GameVariant variant) {
  return Prefab{"PointToken", [variant](GameObject& object) {
                  auto& image = object.AddComponent<UIImage>();
                  image.sprite = Sprite{"Effect/PointToken"};
                  image.enabled = false;
                  auto& flight = AddVariantComponent<PointEffectHandler, SP_PointEffectHandler>(object, variant);
                  flight.TrailEffectTemplate = TrailDotPrefab();
                  flight.EndEffectTemplate = EndBurstPrefab();
                }};
}

Prefab TrailDotPrefab() {
  return Prefab{"PointTrail", [](GameObject& object) {
                  auto& image = object.AddComponent<UIImage>();
                  image.sprite = Sprite{"Effect/Trail"};
                  image.color.a = 0.8f;
                  object.AddComponent<PointEffectTrailHandler>();
                }};
}

Prefab EndBurstPrefab() {
  return Prefab{"PointBurst", [](GameObject& object) {
                  object.AddComponent<UIImage>().sprite = Sprite{"Effect/Burst"};
                  object.AddComponent<PointEndEffectHandler>();
                }};
}

Prefab ChargeEffectPrefab() {
  return Prefab{"ChargeEffect", [](GameObject& object) {
                  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Effect/Charge"};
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

GameObject& CreateSelectionMarker(Engine& engine, GameVariant variant, MatchController& match) {
  GameObject& object = engine.World().Create("SelectionSlotEffect");
  object.transform.localPosition = kMarkerPlace;
  object.transform.localScale = Vector3{kMarkerSize, kMarkerSize, 1.0f};
  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Block/Selected"};
  auto& marker = AddVariantComponent<SelectionSlotEffectHandler, SP_SelectionSlotEffectHandler>(object, variant);
  marker.multiplayerHandler = &match;
  return object;
}

}  // namespace mb
