#pragma once
// Effect templates of the game scenes: the point token with its trail dot and end burst, the
// charge glow of a cleared block, the smoke puff, and the pulse of the selection halo.

#include "common/Variant.h"
#include "engine/Scene.h"

namespace mb {

class MatchController;

// A token on the screen overlay whose image stays hidden until its flight starts.
Prefab PointTokenPrefab(GameVariant variant);
// One shrinking dot of a token's trail, on the overlay.
Prefab TrailDotPrefab();
// One growing, fading flash at the end of a token's flight, on the overlay.
Prefab EndBurstPrefab();
// A glow that lasts until its timed-effect component lets it go.
Prefab ChargeEffectPrefab();
// One particle of a smoke puff.
Prefab SmokeParticlePrefab();
// Makes the object send off a puff of smoke when it first runs.
void AddSmokePuff(GameObject& object);
// Makes a selection halo grow in and pulse while the local turn clock runs. The halo's owner
// places it and hides it between turns.
void AddSelectionPulse(GameObject& halo, GameVariant variant, MatchController& match);

}  // namespace mb
