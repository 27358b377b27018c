/*
 * Builds the recipe for a banner: picture, animator, a child text line and the sound and fade
 * hooks of the game variant.
 */
#include "common/VariantComponents.h"
#include "events/EventBanner.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "events/AnimationEvent.h"

namespace mb {

Prefab EventBannerPrefab(const std::string& name, GameVariant variant) {
  // The name is captured by value because the recipe runs later, after the caller's string may be
  // gone.
  return Prefab{name, [name, variant](GameObject& object) {
                  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Banner/" + name};
                  object.AddComponent<Animator>();
                  GameObject& line = object.engine().World().Create("Text", &object);
                  auto& text = line.AddComponent<UIText>();
                  auto& hooks = AddVariantComponent<AnimationEvent, SP_AnimationEvent>(object, variant);
                  // Set here, so AnimationEvent::Start need not search for it.
                  hooks.Text = &text;
                }};
}

}  // namespace mb
