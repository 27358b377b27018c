#include "ai/AIFieldSimulator.h"

#include "board/RunPrice.h"
#include "engine/Log.h"
#include "engine/Rounding.h"

namespace mb {

namespace {

constexpr int kLast = kFieldSize - 1;

}  // namespace

FieldData AIFieldSimulator::GetFieldData() const {
  const BoardCells cells = source_.ReadBoardCells();
  FieldData field{};
  for (int r = 0; r < kFieldSize; ++r) {
    for (int c = 0; c < kFieldSize; ++c) {
      const int code = cells[static_cast<std::size_t>(r * kFieldSize + c)];
      if (code != kEmptyCell) {
        field[r][c] = CheckBlock(Vector3(static_cast<float>(c), static_cast<float>(r), 0.0f), code);
      }
    }
  }
  return field;
}

FieldData AIFieldSimulator::CopyField(const FieldData& fieldData) { return fieldData; }

FieldData& AIFieldSimulator::PushRow(FieldData& fieldData, int inputIndex,
                                     const CheckBlock& inputBlock) {
  if (inputIndex >= 0 && inputIndex <= 4) {
    FieldRow& row = fieldData[inputIndex];
    if (row[0]) {
      int e = 0;
      while (e < kFieldSize && row[e]) {
        ++e;
      }
      // Only the chain starting at the entry cell moves; a full row loses its column-4 block.
      for (int c = (e < kFieldSize ? e : kLast); c > 0; --c) {
        row[c] = row[c - 1];
      }
    }
    row[0] = inputBlock;
  } else if (inputIndex >= 5 && inputIndex <= 9) {
    const int c = inputIndex - 5;
    // After a drop a column has no holes, so an occupied top cell means a full column.
    if (fieldData[kLast][c]) {
      for (int r = 0; r < kLast; ++r) {
        fieldData[r][c] = fieldData[r + 1][c];
      }
    }
    fieldData[kLast][c] = inputBlock;
  } else if (inputIndex >= 10 && inputIndex <= 14) {
    FieldRow& row = fieldData[14 - inputIndex];
    if (row[kLast]) {
      int e = kLast;
      while (e >= 0 && row[e]) {
        --e;
      }
      // A gap at column 0 and a full row shift the same four blocks; only the full row loses one.
      for (int c = (e > 0 ? e : 0); c < kLast; ++c) {
        row[c] = row[c + 1];
      }
    }
    row[kLast] = inputBlock;
  }
  return fieldData;
}

FieldData& AIFieldSimulator::DropFieldBlocks(FieldData& fieldData) {
  // Every block falls while the cell below it is empty, lowest blocks first; that packs each
  // column from row 0 upward in its former order, which is what this does column by column.
  for (int c = 0; c < kFieldSize; ++c) {
    int to = 0;
    for (int r = 0; r < kFieldSize; ++r) {
      if (!fieldData[r][c]) {
        continue;
      }
      if (to != r) {
        fieldData[to][c] = fieldData[r][c];
        fieldData[r][c].reset();
      }
      ++to;
    }
  }
  return fieldData;
}

std::optional<CheckCombo> AIFieldSimulator::CheckRow(const FieldLine& row, int inputIndex,
                                                     int rowIndex) {
  return LineRun([&row](int i) { return row[i]; }, inputIndex, rowIndex);
}

ComboList& AIFieldSimulator::CheckFieldCombos(const FieldData& fieldData, ComboList& comboList,
                                              int inputIndex, bool /*DebugOutput*/) {
  for (int line = 0; line < kSlotCount; ++line) {
    if (auto combo =
            LineRun([&](int i) { return CellOfLine(fieldData, line, i); }, inputIndex, line)) {
      comboList.push_back(*combo);
    }
  }
  return comboList;
}

ComboList AIFieldSimulator::GetFieldCombos(const FieldData& fieldData) {
  ComboList comboList;
  for (int line = 0; line < 10; ++line) {
    if (auto combo = LineRun([&](int i) { return CellOfLine(fieldData, line, i); }, -1, line)) {
      comboList.push_back(*combo);
    }
  }
  return comboList;
}

ComboList& AIFieldSimulator::GetTurnCombos(const FieldData& fieldData, ComboList& comboList,
                                           int inputType) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    FieldData result = CopyField(fieldData);
    PushRow(result, slot, CheckBlock(Vector3::Zero(), inputType));
    DropFieldBlocks(result);
    CheckFieldCombos(result, comboList, slot, false);
  }
  return comboList;
}

int AIFieldSimulator::CalculatePoints(int id, int count) {
  return PriceRun(id, count, source_.ActivePointMultiplyer(), source_.GameLog());
}

int AIFieldSimulator::GetCombosPointSum(const ComboList& combos) {
  int sum = 0;
  for (const CheckCombo& combo : combos) {
    sum += combo.Points;
  }
  return sum;
}

int AIFieldSimulator::FindBestComboIndex(const ComboList& comboList) {
  int best = -1;
  int bestPoints = 0;
  for (std::size_t i = 0; i < comboList.size(); ++i) {
    if (comboList[i].Points > bestPoints) {
      bestPoints = comboList[i].Points;
      best = static_cast<int>(i);
    }
  }
  return best;
}

int AIFieldSimulator::FindBestComboFieldIndex(const ComboList& comboList) {
  const int best = FindBestComboIndex(comboList);
  if (best < 0) {
    return -1;
  }
  const int slot = comboList[static_cast<std::size_t>(best)].InsertIndex;
  return slot < 0 ? -1 : slot;
}

bool AIFieldSimulator::CompareCombo(const CheckCombo& a, const CheckCombo& b) {
  return a.Points == b.Points && a.Type == b.Type && a.Count == b.Count &&
         a.ComboIndex == b.ComboIndex;
}

}  // namespace mb
