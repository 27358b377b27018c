#pragma once
// The record on every block: its type and picture, the run-search mark, and the removal timer
// by which a block pushed off the board disappears.

#include <array>

#include "board/FieldObjectTypes.h"
#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/Sprite.h"

namespace mb {

class SoundHandler;
class GameEventHandler;

class FieldObject : public Component {
 public:
  explicit FieldObject(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Awake() override;
  void Start() override;
  void Update() override;

  static int GenerateRandomObjectType(RandomSource& random) { return mb::GenerateRandomObjectType(random); }

  // Names the object after the code, stores the code, and takes the type and picture when the
  // code is a block type; a bad code is logged and the old type and picture stay.
  void SetObjectType(int x);
  // Arms the removal timer for an absolute game time.
  void InitziateRemoveEffect(float removeTime);

  const GameVariant Variant;

  SoundHandler* soundHandler = nullptr;
  GameEventHandler* gameEventHandler = nullptr;
  SpriteRenderer* ObjectSpriteRenderer = nullptr;
  std::array<Sprite, kBlockTypeCount> ObjectIcons;
  FieldObjectTypes ObjectType = FieldObjectTypes::Diamant;
  int ObjectTypeAsInt = 0;
  bool DeleteMarked = false;
  bool RemoveDelayActive = false;
  float RemoveTime = kNotScheduled;

 private:
  void FindCompanions();
};

class SP_FieldObject : public FieldObject {
 public:
  SP_FieldObject() : FieldObject(GameVariant::SinglePlayer) {}
};

}  // namespace mb
