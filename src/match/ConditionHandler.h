#pragma once
// The win condition: the lead as one number, and the lead indicator that shows it.

#include "board/Variant.h"
#include "engine/Component.h"

namespace mb {

class Animator;

class ConditionHandler : public Component {
 public:
  explicit ConditionHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  const GameVariant Variant;

  float PointWinDelta = 500.0f;
  // (opponent's points - local points) / PointWinDelta, clamped to [-1, 1]: -1 means the
  // local player leads by the winning margin, +1 the opponent does.
  float PointDelta = 0.0f;
  Animator* localape = nullptr;
  Animator* remoteape = nullptr;
};

class SP_ConditionHandler : public ConditionHandler {
 public:
  SP_ConditionHandler() : ConditionHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
