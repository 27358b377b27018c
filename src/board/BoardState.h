#pragma once
// The board's state: the block code standing in each of the 25 cells, and the rules that change
// it (push, drop) or read it (empty cells per column, runs of three). The scene's blocks are only
// its view; the board driver, the computer opponent, the match set-up and scenario files all
// read this one value. Cells are addressed as everywhere else: column x 0-4 left to right, row y
// 0-4 bottom to top; lines 0-14 are numbered like the insert slots that enter them.

#include <array>
#include <cstdint>

namespace mb {

inline constexpr int kEmptyCode = -1;
inline constexpr int kCellCount = 25;
inline constexpr int kLineCount = 15;

// Plain data, so that a list of them costs nothing until it is written.
struct Cell {
  int x;
  int y;
  friend bool operator==(Cell a, Cell b) { return a.x == b.x && a.y == b.y; }
};

// The cell at position i (0-4, reading order) of line 0-14: lines 0-4 are rows read from the
// left, 5-9 columns read from the top, 10-14 rows read from the right (line 10 is the top row).
constexpr Cell LineCell(int line, int i) {
  if (line < 5) {
    return {i, line};
  }
  if (line < 10) {
    return {line - 5, 4 - i};
  }
  return {4 - i, 14 - line};
}

// LineCell as cell indices (5 * y + x), for reading whole lines quickly.
inline constexpr std::array<std::array<std::uint8_t, 5>, 15> kLineIndices = [] {
  std::array<std::array<std::uint8_t, 5>, 15> table{};
  for (int line = 0; line < 15; ++line) {
    for (int i = 0; i < 5; ++i) {
      const Cell c = LineCell(line, i);
      table[static_cast<std::size_t>(line)][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(5 * c.y + c.x);
    }
  }
  return table;
}();

class BoardState {
 public:
  using Codes = std::array<int, kCellCount>;  // index 5 * y + x

  BoardState() { cells_.fill(kEmptyCode); }
  explicit BoardState(const Codes& codes) : cells_(codes) {}

  int At(int x, int y) const { return cells_[static_cast<std::size_t>(5 * y + x)]; }
  int At(Cell c) const { return At(c.x, c.y); }
  // Position i (0-4) of line 0-14 in its reading order.
  int AtLine(int line, int i) const {
    return cells_[kLineIndices[static_cast<std::size_t>(line)][static_cast<std::size_t>(i)]];
  }
  bool Occupied(int x, int y) const { return At(x, y) != kEmptyCode; }
  void Set(int x, int y, int code) { cells_[static_cast<std::size_t>(5 * y + x)] = code; }
  void Set(Cell c, int code) { Set(c.x, c.y, code); }

  // The five codes of a line in its reading order.
  std::array<int, 5> Line(int index) const;
  const Codes& AllCodes() const { return cells_; }

  // The same on every device and build: two online devices compare it to know they agree.
  std::uint64_t Hash() const;

  friend bool operator==(const BoardState& a, const BoardState& b) { return a.cells_ == b.cells_; }
  friend bool operator!=(const BoardState& a, const BoardState& b) { return !(a == b); }

 private:
  Codes cells_;
};

// What a push did. The chain lists the cells of the blocks that moved one cell along, from the
// entry cell on, as they stood before the push; the new block now stands on the entry cell.
struct PushResult {
  enum class Leaving { None, Sideways, AtTheBottom };

  std::array<Cell, 5> chain;
  int chainLength = 0;
  Cell entry{};
  // A full line loses its far block: sideways it slides off the board with the others (it is
  // the chain's last cell), at the bottom it is destroyed where it stood.
  Leaving leaving = Leaving::None;
  Cell leavingCell{};
};

// Slides a block of type in at slot 0-14 and shoves the unbroken chain in front of it one cell
// along; any other slot leaves the board unchanged and returns an empty result.
PushResult Push(BoardState& state, int slot, int type);

struct CellMove {
  Cell from;
  Cell to;
};

// Lets every block that lost its support fall, packing each column from row 0 upward in its
// former order. Moves come column by column from the left, each column from the bottom.
struct DropResult {
  std::array<CellMove, kCellCount> moves;  // the first count are set
  int count = 0;
};
DropResult Drop(BoardState& state);

// The empty cells above each column's top block, 0-5.
std::array<int, 5> EmptyCellsPerColumn(const BoardState& state);

// Whether some row or column holds three equal blocks side by side.
bool HasRunOfThree(const BoardState& state);

// A block standing above an empty cell, the first by column and then by row, if any: a resting
// board has none.
bool FindFloatingBlock(const BoardState& state, Cell& found);

}  // namespace mb
