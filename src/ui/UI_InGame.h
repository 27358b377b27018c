#pragma once
// The in-game menu of a game scene; here only the rematch panel the board opens at match end.

#include "common/Variant.h"
#include "engine/Component.h"

namespace mb {

class UI_InGame : public Component {
 public:
  explicit UI_InGame(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  virtual void ShowRematchPanel(bool active) { RematchPanelShown = active; }

  const GameVariant Variant;
  bool RematchPanelShown = false;
};

class SP_UI_InGame : public UI_InGame {
 public:
  SP_UI_InGame() : UI_InGame(GameVariant::SinglePlayer) {}
};

}  // namespace mb
