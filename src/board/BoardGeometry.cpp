/*
 * Converts between insert slots, push directions, cells and scene positions.
 */
#include "board/BoardGeometry.h"

#include <cmath>

namespace mb {

Vector3 SlotPosition(int slot) {
  if (slot < 5) {
    return {-1.0f, static_cast<float>(slot), 0.0f};
  }
  if (slot < 10) {
    return {static_cast<float>(slot - 5), 5.0f, 0.0f};
  }
  // The right side counts downward: slot 10 gives y 4, slot 14 gives y 0.
  return {5.0f, static_cast<float>(14 - slot), 0.0f};
}

Vector3 PushDirection(int dir) {
  switch (dir) {
    case 0: return {1.0f, 0.0f, 0.0f};
    case 1: return {0.0f, -1.0f, 0.0f};
    case 2: return {-1.0f, 0.0f, 0.0f};
    default: return Vector3::Zero();
  }
}

// Only the coordinate across the push is checked, rounded to the nearest line; how far along it
// the block stands does not matter. From the top, x 2.2 rounds to column 2 and gives slot 7.
int SlotOfPush(int dir, Vector3 position) {
  const int row = static_cast<int>(std::lround(position.y));
  const int column = static_cast<int>(std::lround(position.x));
  switch (dir) {
    case 0: return row >= 0 && row < kBoardSize ? row : -1;
    case 1: return column >= 0 && column < kBoardSize ? 5 + column : -1;
    case 2: return row >= 0 && row < kBoardSize ? 14 - row : -1;
    default: return -1;
  }
}

bool CellOf(Vector3 position, int& x, int& y) {
  const float fx = std::round(position.x);
  const float fy = std::round(position.y);
  // A block between cells, say at x 2.4, is 0.4 off and stands on none; x and y then stay
  // unwritten.
  if (std::fabs(position.x - fx) > 0.01f || std::fabs(position.y - fy) > 0.01f) {
    return false;
  }
  x = static_cast<int>(fx);
  y = static_cast<int>(fy);
  return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize;
}

}  // namespace mb
