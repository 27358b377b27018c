#pragma once
// A stand-in for the single-player scene around the computer opponent: a board, a clock, a
// seeded random source and a record of what the opponent showed and pushed.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ai/AITurnHost.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace mb::aitest {

// Five rows, the top row (y = 4) first; '.' is an empty cell, a digit a type code.
using BoardText = std::array<const char*, kFieldSize>;

inline BoardCells ParseBoard(const BoardText& rowsTopFirst) {
  BoardCells cells{};
  for (int y = 0; y < kFieldSize; ++y) {
    const std::string row = rowsTopFirst[static_cast<std::size_t>(kFieldSize - 1 - y)];
    for (int x = 0; x < kFieldSize; ++x) {
      const char ch = x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : '.';
      cells[static_cast<std::size_t>(5 * y + x)] = ch == '.' ? kEmptyCell : ch - '0';
    }
  }
  return cells;
}

// The grid in the same notation, top row first, for readable comparisons.
inline std::vector<std::string> RenderField(const FieldData& field) {
  std::vector<std::string> rows;
  for (int y = kFieldSize - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < kFieldSize; ++x) {
      const int cell = field.At(x, y);
      row += cell != kEmptyCode ? static_cast<char>('0' + cell) : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// A test name from a case's description: letters and digits kept, everything else '_'.
inline std::string TestName(const std::string& text) {
  std::string name;
  for (char ch : text) {
    const bool keep =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    name += keep ? ch : '_';
  }
  return name;
}

template <class Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  return TestName(info.param.Name);
}

inline std::vector<std::string> Rows(const BoardText& text) {
  return std::vector<std::string>(text.begin(), text.end());
}

class FakeTurnHost : public IAITurnHost {
 public:
  struct Action {
    enum Kind { Show, Push } What;
    int Slot;
    float Time;
  };

  explicit FakeTurnHost(std::uint64_t seed = 0) : Random(seed) {
    Log.SetStandardErrorSink(false);
    Log.Subscribe([this](LogType type, const std::string& line) {
      if (type == LogType::Error) {
        Errors.push_back(line);
      }
    });
  }

  BoardCells ReadBoardCells() const override { return Cells; }
  float ActivePointMultiplyer() const override { return Multiplier; }
  Logger& GameLog() override { return Log; }
  float GameTime() const override { return Now; }
  RandomSource& Randomness() override { return Random; }
  int PreviewFrontType() const override { return PreviewType; }
  bool IsDummyClient() const override { return Dummy; }
  void UpdateSlotSelection(int slot) override { Actions.push_back({Action::Show, slot, Now}); }
  void PushAt(int slot) override {
    Actions.push_back({Action::Push, slot, Now});
    TimerRunning = false;  // a push stops the turn timer
  }
  bool TurnTimerRunning() const override { return TimerRunning; }

  int PushCount() const {
    int n = 0;
    for (const Action& a : Actions) {
      n += a.What == Action::Push ? 1 : 0;
    }
    return n;
  }

  BoardCells Cells = ParseBoard({".....", ".....", ".....", ".....", "....."});
  float Multiplier = 1.0f;
  Logger Log;
  std::vector<std::string> Errors;
  RandomSource Random;
  float Now = 0.0f;
  int PreviewType = 6;
  bool Dummy = false;
  bool TimerRunning = true;
  std::vector<Action> Actions;
};

}  // namespace mb::aitest
