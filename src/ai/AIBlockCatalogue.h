#pragma once
// The block facts the computer opponent needs: type codes and base points. Kept in its own
// namespace so it can later become an alias of the board's block catalogue without a clash.

#include <array>

namespace mb::aiblocks {

enum FieldObjectTypes : int {
  Diamant = 0,
  Coin = 1,
  Star = 2,
  Banana = 3,
  Kirsche = 4,
  Orange = 5,
  Traube = 6,
};

inline constexpr int kTypeCount = 7;

// Indexed by type code.
inline constexpr std::array<float, kTypeCount> kBasePoints = {150.0f, 100.0f, 70.0f, 40.0f,
                                                              30.0f,  20.0f,  10.0f};

inline constexpr bool IsKnownType(int code) { return code >= 0 && code < kTypeCount; }

}  // namespace mb::aiblocks
