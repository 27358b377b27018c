#pragma once
// The experience display of a game scene: takes the award at match end and shows it.

#include "common/Variant.h"
#include "engine/Component.h"

namespace mb {

class UI_XpHandler : public Component {
 public:
  explicit UI_XpHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  // Replaces the waiting award; it does not add up.
  void AddExperience(int ExpToAdd) { AddXP = static_cast<float>(ExpToAdd); }
  virtual void VizualizeExperience() { ShownXP = AddXP; }

  const GameVariant Variant;
  float AddXP = 0.0f;
  float ShownXP = 0.0f;
};

class SP_UI_XpHandler : public UI_XpHandler {
 public:
  SP_UI_XpHandler() : UI_XpHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
