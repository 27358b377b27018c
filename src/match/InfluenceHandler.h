#pragma once
// The wobble of the active block: its picture sways along the direction in which it would be
// pushed from the selected slot.

#include "board/Variant.h"
#include "engine/Component.h"

namespace mb {

class InfluenceHandler : public Component {
 public:
  explicit InfluenceHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  // Puts the picture back to rest and restarts the sway.
  void Reset() { Timer = 0.0f; }

  const GameVariant Variant;
  bool IsActive = false;
  int ActiveSlot = 7;
  float Timer = 0.0f;
};

class SP_InfluenceHandler : public InfluenceHandler {
 public:
  SP_InfluenceHandler() : InfluenceHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
