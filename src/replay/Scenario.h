#pragma once
// A match fixed in advance, or recorded for replay: the starting board, the coming blocks, every
// later block draw, the slot of every turn, who starts, and what else must repeat.
//
// JSON form (every field optional but "board", "preview" and "turns"):
//   "board":      25 codes, index 5 * y + x, -1 an empty cell (never under a block)
//   "preview":    3 codes, front first
//   "draws":      every later block code in drawing order (new coming blocks, refills)
//   "turns":      the slot pushed in each turn, both sides, in turn order
//   "first":      "local" (default) or "opponent"
//   "multiplier": a point multiplier held at this value
//   "seed":       the seed of the match's remaining chance draws (default 0)
//   "dummy":      true for a match against an invented opponent
//   "timing":     per turn [select, push]: frames after the turn timer started at which the
//                 slot is shown and pushed; -1 for no selection, or for a push at time-out;
//                 an empty list when the turns carry no timing

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mb {

struct Scenario {
  std::array<int, 25> board{};
  std::array<int, 3> preview{};
  std::vector<int> draws;
  std::vector<int> turns;
  bool opponentFirst = false;
  std::optional<float> multiplier;
  std::uint64_t seed = 0;
  bool dummy = false;
  std::vector<std::array<int, 2>> timing;
};

struct ScenarioError {
  std::string message;  // names the field
};

// Parses and checks a scenario; the error names the offending field.
std::variant<Scenario, ScenarioError> ParseScenario(const std::string& text);
std::string WriteScenario(const Scenario& scenario);

}  // namespace mb
