#pragma once
// The wobble of the active block: its picture sways along the direction in which the block
// would be pushed from the selected slot, so the player sees where it will go.

#include "board/BoardHooks.h"
#include "common/Variant.h"
#include "engine/Component.h"

namespace mb {

class GameHandler;
class GameObject;
class MatchController;

class InfluenceHandler : public SlotWobble {
 public:
  explicit InfluenceHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  bool OnlyShows() const override { return true; }
  void Start() override;
  void Update() override;

  // Puts the picture back to rest and restarts the sway; the axes are chosen again on the
  // next step only if the slot changes.
  void Reset() override;

  const GameVariant Variant;

  MatchController* multiplayerHandler = nullptr;  // sp_SingleplayerHandler in single player
  GameHandler* gameHandler = nullptr;
  GameObject* TargetObject = nullptr;  // the picture that sways
  bool LocalTransform = true;  // sway relative to the block rather than in the scene
  bool PosX = false;
  bool PosY = false;
  bool PosZ = false;
  float Strengh = 0.25f;
  float Speed = 10.0f;  // radians per second
  int LastSlot = -1;  // no axes chosen yet
  float Timer = 0.0f;
};

class SP_InfluenceHandler : public InfluenceHandler {
 public:
  SP_InfluenceHandler() : InfluenceHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
