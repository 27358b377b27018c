#pragma once
// The point table beside the board: what a run of three of each block type is worth now. It
// follows the match's growing point multiplier while the match runs.

#include <array>

#include "board/FieldObjectTypes.h"
#include "common/Variant.h"
#include "engine/Component.h"

namespace mb {

class MatchController;
class UIText;

class UI_PointtableHandler : public Component {
 public:
  explicit UI_PointtableHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Start() override;
  void Update() override;

  const GameVariant Variant;

  MatchController* multiplayerHandler = nullptr;  // sp_SingleplayerHandler in single player
  std::array<UIText*, kBlockTypeCount> TablePointTexts{};  // by block type code
  float LastPointMultiplyer = 1.0f;
};

class SP_UI_PointtableHandler : public UI_PointtableHandler {
 public:
  SP_UI_PointtableHandler() : UI_PointtableHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
