#pragma once
// Where things are on the board. Column x 0-4 left to right, row y 0-4 bottom to top, the
// centre of cell (x, y) at scene position (x, y, 0). Fifteen insert slots run clockwise from the
// bottom-left: 0-4 left side by row, 5-9 top by column, 10-14 right side with slot 10 the top row.

#include "engine/Math.h"

namespace mb {

inline constexpr int kBoardSize = 5;
inline constexpr int kSlotCount = 15;
inline constexpr int kArrivalSlot = 7;  // every new active block arrives above column 2

constexpr bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

constexpr Vector3 CellPosition(int x, int y) {
  return {static_cast<float>(x), static_cast<float>(y), 0.0f};
}

// The slot's scene point, one cell outside the board.
Vector3 SlotPosition(int slot);

// Push direction code of a slot: 0 = +x (left side), 1 = -y (top), 2 = -x (right side).
constexpr int SlotDirection(int slot) { return slot < 5 ? 0 : (slot < 10 ? 1 : 2); }

// The unit vector of a direction code; zero for any other value.
Vector3 PushDirection(int dir);

// The slot a block standing at position pushes in from along direction code dir; -1 when the
// position is on none of that side's lines.
int SlotOfPush(int dir, Vector3 position);

// Floor piece under column x, one cell below row 0.
constexpr Vector3 FloorPosition(int x) { return {static_cast<float>(x), -1.0f, 0.0f}; }

// The cell a resting position stands on, when it is one.
bool CellOf(Vector3 position, int& x, int& y);

}  // namespace mb
