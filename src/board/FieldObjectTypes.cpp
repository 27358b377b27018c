/*
 * Turns block codes into prices, names and random draws; codes index the tables directly, so table
 * order must match the enum and the range check must come first.
 */
#include "board/FieldObjectTypes.h"

#include "engine/Random.h"
#include "engine/Rounding.h"

namespace mb {

std::optional<float> BasePoints(int code) {
  constexpr float kBase[kBlockTypeCount] = {150.0f, 100.0f, 70.0f, 40.0f, 30.0f, 20.0f, 10.0f};
  if (!IsBlockType(code)) {
    return std::nullopt;
  }
  return kBase[code];
}

// A draw of 250 gives 2.5 and so type 2, while 350 gives 3.5 and type 4.
int ObjectTypeFromDraw(float draw) { return RoundToInt(draw / 100.0f); }

int GenerateRandomObjectType(RandomSource& random) {
  return ObjectTypeFromDraw(random.Range(0.0f, 600.0f));
}

namespace {
const char* const kNames[kBlockTypeCount] = {"Diamond", "Coin", "Star", "Banana", "Cherry", "Orange", "Grapes"};
const char* const kPluralNames[kBlockTypeCount] = {"diamonds", "coins", "stars", "bananas", "cherries", "oranges", "grapes"};
}  // namespace

const char* BlockName(int code) { return IsBlockType(code) ? kNames[code] : ""; }
const char* BlockPluralName(int code) { return IsBlockType(code) ? kPluralNames[code] : ""; }

}  // namespace mb
