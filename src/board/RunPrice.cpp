/*
 * Prices a run from its type, length and multiplier.
 */
#include "board/RunPrice.h"

#include "board/FieldObjectTypes.h"
#include "engine/Log.h"
#include "engine/Rounding.h"

namespace mb {

int PriceRun(int id, int count, float multiplier, Logger& log) {
  float base = 0.0f;
  if (auto points = BasePoints(id)) {
    base = *points;
  } else {
    log.Error(Logger::Text("CalculatePoints: Unkown ID: ", id));
  }
  // Rounding comes before the length factor: 70 at 1.25 is 87.5, rounded to 88, so four blocks
  // give 176.
  const int value = RoundToInt(base * multiplier);
  switch (count) {
    case 4: return value * 2;
    case 5: return value * 3;
    default: return value;
  }
}

}  // namespace mb
