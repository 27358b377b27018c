#pragma once
// The banner an event shows: an animated sprite with one text line.

#include <string>

#include "common/Variant.h"
#include "engine/Scene.h"

namespace mb {

// A banner with an Animator for its clip and a child "Text" carrying its line.
Prefab EventBannerPrefab(const std::string& name, GameVariant variant = GameVariant::Online);

}  // namespace mb
