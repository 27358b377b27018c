#pragma once
// Adding the component of the right twin: the online class or its single-player subclass.

#include "common/Variant.h"
#include "engine/GameObject.h"

namespace mb {

template <class Online, class SinglePlayer>
Online& AddVariantComponent(GameObject& object, GameVariant variant) {
  if (variant == GameVariant::Online) {
    return object.AddComponent<Online>();
  }
  return object.AddComponent<SinglePlayer>();
}

// The object's component of either twin, added when it has none yet.
template <class Online, class SinglePlayer>
Online& EnsureVariantComponent(GameObject& object, GameVariant variant) {
  if (Online* existing = object.GetComponent<Online>()) {
    return *existing;
  }
  return AddVariantComponent<Online, SinglePlayer>(object, variant);
}

}  // namespace mb
