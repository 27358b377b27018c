#pragma once
// One single-player match run headless as fast as the machine allows: the computer opponent
// against the autopilot, or both sides replaying a scenario. Every turn, push, run, combo,
// refill and settled board is reported as a JSON object; the match comes back recorded as a
// scenario that replays it exactly.

#include <cstdint>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "replay/Scenario.h"

namespace mb {

struct SimSettings {
  std::uint64_t seed = 0;
  int match = 0;            // index of the match in the run, for the report and its seed
  float difficulty = 0.5f;  // the computer opponent's strength
  float autopilot = 0.5f;   // the local side's strength
  bool dummy = false;       // invented-opponent mode
  const Scenario* scenario = nullptr;
  float maxGameSeconds = 4.0f * 3600.0f;  // a match still open by then ends undecided
  // Also make and step what only shows, as a window does; the match plays the same.
  bool showsScene = false;
};

struct SimOutcome {
  std::optional<bool> localWon;  // nothing: undecided
  int local = 0;
  int opponent = 0;
  int turns = 0;
  float gameTime = 0.0f;
  std::uint64_t frames = 0;
  Scenario record;
};

using EmitLine = std::function<void(const nlohmann::json&)>;

// The seed a match of a run plays with.
std::uint64_t MatchSeed(std::uint64_t runSeed, int match);

SimOutcome RunSimMatch(const SimSettings& settings, const EmitLine& emit);

// The nearest double to value written with that many decimals, for tidy reports.
double RoundedDecimals(double value, int decimals);

}  // namespace mb
