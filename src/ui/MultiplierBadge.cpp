#include "ui/MultiplierBadge.h"

#include <algorithm>

#include "board/MatchController.h"
#include "engine/Rounding.h"
#include "engine/UI.h"

namespace mb {

namespace {
// The badge has room for "×99.9"; a multiplier past it (a match of many hours, or a value an
// opponent's device sent) shows as that, and never reaches past what an int can round to.
int Tenths(float multiplier) {
  if (!(multiplier >= 0.0f)) return 0;
  return RoundToInt(std::min(multiplier, 99.9f) * 10.0f);
}
}  // namespace

std::string MultiplierBadge::Text(float multiplier) {
  const int tenths = Tenths(multiplier);
  return "\u00d7" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void MultiplierBadge::Update() {
  if (!match || !label) return;
  // Written only when the shown value changes, so the text is not drawn anew every frame.
  const int tenths = Tenths(match->ActivePointMultiplyer);
  if (tenths != shownTenths_) {
    shownTenths_ = tenths;
    label->text = Text(match->ActivePointMultiplyer);
  }
}

}  // namespace mb
