#include "board/BoardState.h"

namespace mb {

std::array<int, 5> BoardState::Line(int index) const {
  std::array<int, 5> line{};
  for (int i = 0; i < 5; ++i) {
    line[static_cast<std::size_t>(i)] = AtLine(index, i);
  }
  return line;
}

std::uint64_t BoardState::Hash() const {
  // FNV-1a over the codes in cell order: small, fixed, and independent of the platform.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (int code : cells_) {
    hash ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(code));
    hash *= 0x100000001b3ull;
  }
  return hash;
}

PushResult Push(BoardState& state, int slot, int type) {
  PushResult result;
  if (slot < 0 || slot >= kLineCount) {
    return result;
  }
  // A slot's line read in its own order runs in the push direction: position 0 is the entry cell.
  const auto cellAt = [slot](int i) { return LineCell(slot, i); };
  result.entry = cellAt(0);
  // The chain is every block from the entry cell to the first empty one.
  while (result.chainLength < 5 && state.At(cellAt(result.chainLength)) != kEmptyCode) {
    result.chain[static_cast<std::size_t>(result.chainLength)] = cellAt(result.chainLength);
    ++result.chainLength;
  }
  if (result.chainLength == 5) {
    result.leavingCell = cellAt(4);
    result.leaving = slot >= 5 && slot < 10 ? PushResult::Leaving::AtTheBottom : PushResult::Leaving::Sideways;
    if (result.leaving == PushResult::Leaving::AtTheBottom) {
      result.chainLength = 4;  // destroyed in place; the rest of the column moves down
    }
  }
  for (int i = (result.chainLength == 5 ? 4 : result.chainLength); i > 0; --i) {
    state.Set(cellAt(i), state.At(cellAt(i - 1)));
  }
  state.Set(result.entry, type);
  return result;
}

DropResult Drop(BoardState& state) {
  DropResult result;
  for (int x = 0; x < 5; ++x) {
    int to = 0;
    for (int y = 0; y < 5; ++y) {
      const int code = state.At(x, y);
      if (code == kEmptyCode) {
        continue;
      }
      if (to != y) {
        state.Set(x, to, code);
        state.Set(x, y, kEmptyCode);
        result.moves[static_cast<std::size_t>(result.count++)] = {{x, y}, {x, to}};
      }
      ++to;
    }
  }
  return result;
}

std::array<int, 5> EmptyCellsPerColumn(const BoardState& state) {
  std::array<int, 5> empty{};
  for (int x = 0; x < 5; ++x) {
    int top = 5;
    while (top > 0 && !state.Occupied(x, top - 1)) {
      --top;
    }
    empty[static_cast<std::size_t>(x)] = 5 - top;
  }
  return empty;
}

bool HasRunOfThree(const BoardState& state) {
  for (int line = 0; line < 10; ++line) {
    const std::array<int, 5> codes = state.Line(line);
    for (std::size_t i = 0; i + 2 < codes.size(); ++i) {
      if (codes[i] != kEmptyCode && codes[i] == codes[i + 1] && codes[i] == codes[i + 2]) {
        return true;
      }
    }
  }
  return false;
}

bool FindFloatingBlock(const BoardState& state, Cell& found) {
  for (int x = 0; x < 5; ++x) {
    for (int y = 1; y < 5; ++y) {
      if (state.Occupied(x, y) && !state.Occupied(x, y - 1)) {
        found = {x, y};
        return true;
      }
    }
  }
  return false;
}

}  // namespace mb
