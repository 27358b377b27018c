/*
 * Splits a value into its floor and a fraction that is never negative, so negative values follow
 * the same rule.
 */
#include "engine/Rounding.h"

#include <cmath>

namespace mb {

float RoundToEven(float value) {
  const float floor = std::floor(value);
  const float fraction = value - floor;
  if (fraction < 0.5f) {
    return floor;
  }
  if (fraction > 0.5f) {
    return floor + 1.0f;
  }
  // Exactly half: 2.5 has the even floor 2 and stays there, while -2.5 has the odd floor -3 and
  // goes up to -2.
  return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int RoundToInt(float value) { return static_cast<int>(RoundToEven(value)); }

int RoundToInt(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  double r = floor + 1.0;
  if (fraction < 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) == 0.0)) {
    r = floor;
  }
  return static_cast<int>(r);
}

}  // namespace mb
