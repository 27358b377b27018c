#include "ui/MultiplierBadge.h"

#include "board/MatchController.h"
#include "engine/Rounding.h"
#include "engine/UI.h"

namespace mb {

std::string MultiplierBadge::Text(float multiplier) {
  const int tenths = RoundToInt(multiplier * 10.0f);
  return "\u00d7" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void MultiplierBadge::Update() {
  if (!match || !label) return;
  // Written only when the shown value changes, so the text is not drawn anew every frame.
  const int tenths = RoundToInt(match->ActivePointMultiplyer * 10.0f);
  if (tenths != shownTenths_) {
    shownTenths_ = tenths;
    label->text = Text(match->ActivePointMultiplyer);
  }
}

}  // namespace mb
