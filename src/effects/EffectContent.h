#pragma once
// Effect templates of the game scenes: the point token and the charge glow of a cleared block.

#include "common/Variant.h"
#include "engine/Scene.h"

namespace mb {

// A token on the screen overlay whose image stays hidden until its flight starts.
Prefab PointTokenPrefab(GameVariant variant);
// A glow that lasts until its timed-effect component lets it go.
Prefab ChargeEffectPrefab();

}  // namespace mb
