/*
 * Prices block types and draws random ones.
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

// Halves go to the even code: 250 gives 2.5 and so 2, while 350 gives 3.5 and so 4.
int ObjectTypeFromDraw(float draw) { return RoundToInt(draw / 100.0f); }

int GenerateRandomObjectType(RandomSource& random) {
  return ObjectTypeFromDraw(random.Range(0.0f, 600.0f));
}

}  // namespace mb
