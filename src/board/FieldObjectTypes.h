#pragma once
// The seven block types. Codes travel between components, over the network and into replay
// files as plain ints.

#include <optional>

namespace mb {

class RandomSource;

enum class FieldObjectTypes : int {
  Diamant = 0,
  Coin = 1,
  Star = 2,
  Banana = 3,
  Kirsche = 4,
  Orange = 5,
  Traube = 6,
};

inline constexpr int kBlockTypeCount = 7;

constexpr bool IsBlockType(int code) { return code >= 0 && code < kBlockTypeCount; }

// What a player calls one block of a type and several ("Coin", "coins"); empty outside 0-6.
const char* BlockName(int code);
const char* BlockPluralName(int code);

// Base price of a run of three at multiplier 1; nothing for a code outside 0-6.
std::optional<float> BasePoints(int code);

// The type a draw from [0, 600] gives: draw / 100 rounded half to even, so 0 and 6 cover half
// the span of the others.
int ObjectTypeFromDraw(float draw);

// A random type code with the odds 1/12, 1/6, 1/6, 1/6, 1/6, 1/6, 1/12.
int GenerateRandomObjectType(RandomSource& random);

}  // namespace mb
