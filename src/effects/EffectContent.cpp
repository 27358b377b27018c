#include "common/VariantComponents.h"
#include "effects/EffectContent.h"

#include "effects/ParticleEffectHandler.h"
#include "effects/PointEffectHandler.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

namespace mb {

Prefab PointTokenPrefab(GameVariant variant) {
  return Prefab{"PointToken", [variant](GameObject& object) {
                  auto& image = object.AddComponent<UIImage>();
                  image.sprite = Sprite{"Effect/PointToken"};
                  image.enabled = false;
                  AddVariantComponent<PointEffectHandler, SP_PointEffectHandler>(object, variant);
                }};
}

Prefab ChargeEffectPrefab() {
  return Prefab{"ChargeEffect", [](GameObject& object) {
                  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Effect/Charge"};
                  object.AddComponent<ParticleEffectHandler>();
                }};
}

}  // namespace mb
