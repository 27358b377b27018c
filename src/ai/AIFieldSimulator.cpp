/*
 * Tries moves on value copies of the board and prices the runs they leave. For each slot
 * GetTurnCombos copies the grid, pushes, drops and then checks, in that order, since runs count
 * only once loose blocks have settled. The searches all go through LineRun, which prices by way of
 * CalculatePoints and its small price table. The Find and sum helpers then work on the finished
 * lists alone.
 */
#include "ai/AIFieldSimulator.h"

#include "board/FieldObjectTypes.h"
#include "board/RunPrice.h"
#include "engine/Log.h"

namespace mb {

FieldData AIFieldSimulator::GetFieldData() const { return FieldData(source_.ReadBoardCells()); }

FieldData AIFieldSimulator::CopyField(const FieldData& fieldData) { return fieldData; }

FieldData& AIFieldSimulator::PushRow(FieldData& fieldData, int inputIndex,
                                     const CheckBlock& inputBlock) {
  // Only the type code enters the grid; the block's Position and DeleteMarked are ignored.
  Push(fieldData, inputIndex, inputBlock.Type);
  return fieldData;
}

FieldData& AIFieldSimulator::DropFieldBlocks(FieldData& fieldData) {
  Drop(fieldData);
  return fieldData;
}

std::optional<CheckCombo> AIFieldSimulator::CheckRow(const FieldLine& row, int inputIndex,
                                                     int rowIndex) {
  return LineRun([&row](int i) { return row[i]; }, inputIndex, rowIndex);
}

// Appends to comboList without clearing it, which lets GetTurnCombos gather all its slots in one
// list; a caller that wants a fresh result clears it first.
ComboList& AIFieldSimulator::CheckFieldCombos(const FieldData& fieldData, ComboList& comboList,
                                              int inputIndex, bool /*DebugOutput*/) {
  std::array<std::optional<CheckCombo>, kFieldSize> rows;
  for (int line = 0; line < 10; ++line) {
    auto combo = LineRun([&](int i) { return fieldData.AtLine(line, i); }, inputIndex, line);
    if (combo) {
      comboList.push_back(*combo);
    }
    if (line < kFieldSize) {
      rows[static_cast<std::size_t>(line)] = combo;
    }
  }
  // Lines 10-14 read rows 4-0 from the right, which holds the same run: it is listed again
  // under its own line. A run of an unknown type is priced again, so that it is logged again.
  for (int line = 10; line < kSlotCount; ++line) {
    std::optional<CheckCombo> combo = rows[static_cast<std::size_t>(14 - line)];
    if (combo && !IsBlockType(combo->Type)) {
      combo = LineRun([&](int i) { return fieldData.AtLine(line, i); }, inputIndex, line);
    }
    if (combo) {
      combo->ComboIndex = line;
      comboList.push_back(*combo);
    }
  }
  return comboList;
}

ComboList AIFieldSimulator::GetFieldCombos(const FieldData& fieldData) {
  ComboList comboList;
  for (int line = 0; line < 10; ++line) {
    // The insert index of -1 marks a run no move made, so FindBestComboFieldIndex answers -1 for
    // such a list.
    if (auto combo = LineRun([&](int i) { return fieldData.AtLine(line, i); }, -1, line)) {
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
  const float multiplier = source_.ActivePointMultiplyer();
  // The table holds only known types at lengths 3 to 5; anything else is priced directly, which
  // also keeps the indexes below in range.
  if (!IsBlockType(id) || count < 3 || count > 5) {
    return PriceRun(id, count, multiplier, source_.GameLog());  // logs an unknown type each time
  }
  // The table is refilled whenever the multiplier differs from the one it was priced at. priced_
  // is needed as well, because pricedAt_ starts at 0 and a first multiplier of 0 would otherwise
  // match the unfilled table.
  if (!priced_ || pricedAt_ != multiplier) {
    for (int type = 0; type < kBlockTypeCount; ++type) {
      for (int length = 3; length <= 5; ++length) {
        prices_[static_cast<std::size_t>(type)][static_cast<std::size_t>(length - 3)] =
            PriceRun(type, length, multiplier, source_.GameLog());
      }
    }
    pricedAt_ = multiplier;
    priced_ = true;
  }
  // Length 3 sits in column 0, so a run of 4 is read from column 1.
  return prices_[static_cast<std::size_t>(id)][static_cast<std::size_t>(count - 3)];
}

// Adds every entry as listed: a horizontal run counts twice in a list from CheckFieldCombos, but
// once in one from GetFieldCombos.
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
    // Strictly greater keeps the earliest of equals: points of 30, 50 and 50 give index 1.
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
