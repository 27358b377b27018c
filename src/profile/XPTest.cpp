/*
 * Logs two diagnostic results from values set on the component. It touches neither the progression
 * record nor the settings store, so calling it changes no progress.
 */
#include "profile/XPTest.h"

#include <cmath>
#include <string>

#include "engine/Log.h"

namespace mb {

namespace {
std::string Number(float value) {
  // std::to_string writes six decimals: 12.500000 becomes 12.5, and 150.000000 becomes 150 once
  // its bare point is dropped.
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
  }
  return text;
}
}  // namespace

void XPTest::DebugLevelForXP() {
  const float root = std::sqrt(XP * 8.0f / static_cast<float>(XpThreshold) + 1.0f);
  // A zero threshold or a negative XP can make the root infinite or NaN, which must not be cast to
  // int. For 150 XP at threshold 50 the root is 5, giving level 3.
  const int level = std::isfinite(root) ? static_cast<int>((root + 1.0f) * 0.5f) : 1;
  Log().Info("Current XP: " + Number(XP) + " is Level: " + std::to_string(level));
}

void XPTest::DebugXPForLevel() {
  long long needed = 0;
  for (long long a = 2; a < Level; ++a) {
    needed += 50 * a + 50;
  }
  Log().Info("Level: " + std::to_string(Level) + "Needed XP: " + std::to_string(needed));
}

}  // namespace mb
