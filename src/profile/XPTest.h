#pragma once
// A diagnostic for on-screen controls: logs the level of a set XP value and the XP a set level
// needs, by the curve's formulas written out once more.

#include "engine/Component.h"

namespace mb {

class XPTest : public Component {
 public:
  bool HasUpdate() const override { return false; }

  void DebugLevelForXP();
  void DebugXPForLevel();

  float XP = 0.0f;
  int Level = 999;
  int XpThreshold = 50;
};

}  // namespace mb
