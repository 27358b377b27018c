#include "events/EventBanner.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

namespace mb {

Prefab EventBannerPrefab(const std::string& name) {
  return Prefab{name, [name](GameObject& object) {
                  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Banner/" + name};
                  object.AddComponent<Animator>();
                  GameObject& line = object.engine().World().Create("Text", &object);
                  line.AddComponent<UIText>();
                }};
}

}  // namespace mb
