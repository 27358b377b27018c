#pragma once
// A line an effect asks to have drawn for one frame while its debug mode is on.

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace mb {

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
};

inline constexpr Color kDebugRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kDebugGreen{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace mb
