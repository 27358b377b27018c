#pragma once
// The rule engine the computer opponent tries its moves with: read the board into a grid, copy
// it, push a block in at a slot, let loose blocks fall, list the runs and price them. It stops
// where a run is found; removal, cascades and refills are left to the real board.

#include <optional>

#include "ai/AIFieldTypes.h"
#include "board/FieldObjectTypes.h"

namespace mb {

class Logger;

// What the simulation needs from the game: the resting board, the point multiplier the runs
// are priced with, and the log for unknown type codes.
class IAIFieldSource {
 public:
  virtual ~IAIFieldSource() = default;
  virtual BoardCells ReadBoardCells() const = 0;
  virtual float ActivePointMultiplyer() const = 0;
  virtual Logger& GameLog() = 0;
};

class AIFieldSimulator {
 public:
  explicit AIFieldSimulator(IAIFieldSource& source) : source_(source) {}

  // A fresh grid of the board as it stands now.
  FieldData GetFieldData() const;
  static FieldData CopyField(const FieldData& fieldData);

  // The board's own push and drop. Slots 0-4 enter a row from the left, 5-9 a column from the
  // top, 10-14 a row from the right; any other slot leaves the grid as it is.
  static FieldData& PushRow(FieldData& fieldData, int inputIndex, const CheckBlock& inputBlock);
  static FieldData& DropFieldBlocks(FieldData& fieldData);

  // The one run of three or more in a line of five, if there is one.
  std::optional<CheckCombo> CheckRow(const FieldLine& row, int inputIndex, int rowIndex);
  // Lines 0-14: a horizontal run shows up twice (lines r and 14 - r), a vertical one once.
  ComboList& CheckFieldCombos(const FieldData& fieldData, ComboList& comboList, int inputIndex,
                              bool DebugOutput);
  // Lines 0-9 only, so every run once; for a board nobody has pushed yet.
  ComboList GetFieldCombos(const FieldData& fieldData);
  // Every run that each of the fifteen moves with a block of inputType would leave standing,
  // slot by slot. fieldData is not changed.
  ComboList& GetTurnCombos(const FieldData& fieldData, ComboList& comboList, int inputType);

  int CalculatePoints(int id, int count);

  static int GetCombosPointSum(const ComboList& combos);
  // Ties go to the earliest run; -1 when nothing is worth more than 0.
  static int FindBestComboIndex(const ComboList& comboList);
  static int FindBestComboFieldIndex(const ComboList& comboList);
  // Same run, whichever move made it.
  static bool CompareCombo(const CheckCombo& a, const CheckCombo& b);

 protected:
  IAIFieldSource& source_;

 private:
  // Prices of runs of three to five of every block type at one multiplier: a decision prices
  // thousands of runs at the same one.
  std::array<std::array<int, 3>, kBlockTypeCount> prices_{};
  float pricedAt_ = 0.0f;
  bool priced_ = false;

  // The one run search of a line, reading cells through cellAt(i) only as far as it needs.
  // Five cells hold at most one run of three or more and it always covers the middle cell, so
  // growing the run of equal types around the middle finds the same run, whole, as trying every
  // start from the beginning of the line, with a fraction of the comparisons.
  template <class CellAt>
  std::optional<CheckCombo> LineRun(CellAt cellAt, int inputIndex, int rowIndex) {
    constexpr int kMiddle = kFieldSize / 2;
    const int middle = cellAt(kMiddle);
    if (middle == kEmptyCode) {
      return std::nullopt;
    }
    const auto same = [middle](int cell) { return cell == middle; };
    int first = kMiddle;
    while (first > 0 && same(cellAt(first - 1))) {
      --first;
    }
    int last = kMiddle;
    while (last < kFieldSize - 1 && same(cellAt(last + 1))) {
      ++last;
    }
    const int count = last - first + 1;
    if (count < 3) {
      return std::nullopt;
    }
    return CheckCombo(inputIndex, middle, CalculatePoints(middle, count), count, rowIndex);
  }
};

}  // namespace mb
