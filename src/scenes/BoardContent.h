#pragma once
// Scene content of the board: block and effect templates, the floor, and the object that carries
// the board driver with its companions. Game scenes, tests and tools build boards from these.

#include <array>

#include "board/FieldObject.h"
#include "common/Variant.h"
#include "engine/Scene.h"

namespace mb {

class Engine;

// A block: tagged "fruit", a unit cube in the "fruit" collision group, a kinematic body, a
// picture, and the block record of the variant. Its type is set by the creator.
Prefab BlockPrefab(GameVariant variant);
// The short flash and smoke puff left where a block vanishes. The flash ends itself after
// kRemoveEffectLifetime; its smoke particles end themselves sooner.
Prefab RemoveEffectPrefab();
// As long as a cleared run asks of its flash; the board ends the flashes it makes sooner or
// at the same time.
inline constexpr float kRemoveEffectLifetime = 1.5f;

// The five fixed floor pieces under the columns, in the "floor" collision group.
void CreateFloor(Engine& engine);

FieldObject& CreateBlock(Engine& engine, GameVariant variant, Vector3 position, int type);
// Places a block on every cell whose code is not -1 (index 5 * y + x).
void CreateBlocks(Engine& engine, GameVariant variant, const std::array<int, 25>& codes);

// Picture names of the seven block types.
std::array<Sprite, kBlockTypeCount> BlockIcons();

}  // namespace mb
