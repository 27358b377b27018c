#pragma once
// The point multiplier of the running turn as a small badge by the clock ("×1.8"), so that a
// run paying more later in the match reads as the match's growth, not as chance.

#include <string>

#include "engine/Component.h"

namespace mb {

class MatchController;
class UIText;

class MultiplierBadge : public Component {
 public:
  void Update() override;

  // "×1.8": the multiplier to one decimal, halves to even.
  static std::string Text(float multiplier);

  MatchController* match = nullptr;
  UIText* label = nullptr;

 private:
  int shownTenths_ = -1;
};

}  // namespace mb
