/*
 * Builds the objects that make up a board: the floor colliders, the blocks and the effect shown on
 * removal. CreateBlocks walks a list of codes and calls CreateBlock for each filled cell, which
 * instantiates BlockPrefab and then sets the type.
 */
#include "common/VariantComponents.h"
#include "scenes/BoardContent.h"

#include <string>

#include "board/BoardGeometry.h"
#include "effects/EffectContent.h"
#include "effects/ParticleEffectHandler.h"
#include "engine/Engine.h"

namespace mb {

std::array<Sprite, kBlockTypeCount> BlockIcons() {
  std::array<Sprite, kBlockTypeCount> icons;
  for (int code = 0; code < kBlockTypeCount; ++code) {
    // The position in the array is the block code, so code 3 gets the picture Block/3.
    icons[static_cast<std::size_t>(code)] = Sprite{"Block/" + std::to_string(code)};
  }
  return icons;
}

Prefab BlockPrefab(GameVariant variant) {
  // The variant is captured by value because the lambda runs after this function has returned.
  return Prefab{"Block", [variant](GameObject& object) {
                  object.tag = "fruit";
                  object.AddComponent<BoxCollider>("fruit");
                  object.AddComponent<Rigidbody>();
                  auto& picture = object.AddComponent<SpriteRenderer>();
                  FieldObject& block = AddVariantComponent<FieldObject, SP_FieldObject>(object, variant);
                  block.ObjectSpriteRenderer = &picture;
                  block.ObjectIcons = BlockIcons();
                  // A starting picture only; CreateBlock sets the real type after instantiation.
                  picture.sprite = block.ObjectIcons[0];
                }};
}

Prefab RemoveEffectPrefab() {
  return Prefab{"RemoveEffect", [](GameObject& object) {
                  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Effect/Remove"};
                  object.AddComponent<ParticleEffectHandler>().SetDestroyDelay(
                      kRemoveEffectLifetime - ParticleEffectHandler::kFinalDelay);
                  AddSmokePuff(object);
                }};
}

void CreateFloor(Engine& engine) {
  for (int x = 0; x < kBoardSize; ++x) {
    GameObject& floor = engine.World().Create("Floor" + std::to_string(x));
    floor.tag = "floor";
    floor.transform.localPosition = FloorPosition(x);
    floor.AddComponent<BoxCollider>("floor");
  }
}

FieldObject& CreateBlock(Engine& engine, GameVariant variant, Vector3 position, int type) {
  GameObject& object = engine.World().Instantiate(BlockPrefab(variant), position);
  // Dereferenced unchecked, which relies on the prefab adding a FieldObject in either variant.
  FieldObject& block = *object.GetComponent<FieldObject>();
  block.SetObjectType(type);
  return block;
}

void CreateBlocks(Engine& engine, GameVariant variant, const std::array<int, 25>& codes) {
  for (int i = 0; i < 25; ++i) {
    // Negative codes are empty cells and create nothing. There is no upper check here, so callers
    // must pass codes below kBlockTypeCount.
    if (codes[static_cast<std::size_t>(i)] >= 0) {
      // Index 17 lands at column 17 % 5 = 2, row 17 / 5 = 3, the same layout the scenario's board
      // uses.
      CreateBlock(engine, variant, CellPosition(i % 5, i / 5), codes[static_cast<std::size_t>(i)]);
    }
  }
}

}  // namespace mb
