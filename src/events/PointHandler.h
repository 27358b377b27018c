#pragma once
// Point accounting: an award goes into the scoring player's total in the match controller at
// once and tells the win condition; the player's label then counts up to it in steps of 5 with
// a coin tick while the player's panel shakes. Awards are shown one after another in the order
// they were made.

#include <deque>

#include "common/Variant.h"
#include "engine/Component.h"
#include "events/PointEvent.h"

namespace mb {

class ConditionHandler;
class GameObject;
class MatchController;
class SoundHandler;
class UIText;

class PointHandler : public Component {
 public:
  explicit PointHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Start() override;
  void Update() override;

  // Credits points to the player whose turn it is; the label starts counting after delay seconds.
  void AddPoints(int points, float delay);

  const GameVariant Variant;

  // Companions on the same scene object (sp_SingleplayerHandler, sp_ConditionHandler and
  // sp_SoundHandler in single player).
  MatchController* multiplayerHandler = nullptr;
  ConditionHandler* conditionHandler = nullptr;
  SoundHandler* soundHandler = nullptr;

  std::deque<PointEvent> PointEvents;
  float PointAddInterval = 0.015f;  // seconds between two counting steps
  float NextPointAddTime = 0.0f;
  PointEvent* activePointEvent = nullptr;

 private:
  GameObject* PanelOf(const PointEvent& award) const;
};

class SP_PointHandler : public PointHandler {
 public:
  SP_PointHandler() : PointHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
