#pragma once
// The computer opponent's logical board: a 5 x 5 grid of cell records on which moves are tried
// without touching the real board, and the record of a run found on it.

#include <array>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardState.h"
#include "engine/Math.h"

namespace mb {

inline constexpr int kFieldSize = kBoardSize;

// One occupied cell.
struct CheckBlock {
  Vector3 Position;  // where the block stood when the board was read; no rule reads it
  int Type = -1;
  bool DeleteMarked = false;  // the simulation never marks cells

  CheckBlock() = default;
  CheckBlock(Vector3 position, int type) : Position(position), Type(type) {}
};

// One run of three or more equal blocks in one line.
struct CheckCombo {
  int InsertIndex = -1;  // slot of the simulated move; -1 on an unpushed board
  int Type = -1;
  int Points = 0;
  int Count = 0;
  int ComboIndex = 0;  // line 0-14 the run was found in

  CheckCombo() = default;
  CheckCombo(int insertIndex, int type, int points, int count, int comboIndex)
      : InsertIndex(insertIndex),
        Type(type),
        Points(points),
        Count(count),
        ComboIndex(comboIndex) {}
};

// The simulated board is the board's own value: every copy owns its cells, so simulating on a
// copy never reaches back.
using FieldData = BoardState;

// The five codes of one line in reading order; kEmptyCode for an empty cell.
using FieldLine = std::array<int, kFieldSize>;

// Runs in the order they were found.
using ComboList = std::vector<CheckCombo>;

// The resting board as the scene hands it over: a type code per cell, index 5 * y + x, -1 empty.
inline constexpr int kEmptyCell = kEmptyCode;
using BoardCells = BoardState::Codes;

}  // namespace mb
