// Fuzz target: a parsed scenario played headless, both sides scripted, for at most half a
// minute of game time. The match it records must replay to the same report, line for line; a
// match cut short by the time limit records only its finished turns, so its replay must report
// the same up to its own end.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "replay/Scenario.h"
#include "sim/SimMatch.h"

namespace {

struct Played {
  std::vector<std::string> lines;
  mb::SimOutcome outcome;
};

Played Play(const mb::Scenario& scenario) {
  Played played;
  mb::SimSettings settings;
  settings.scenario = &scenario;
  settings.maxGameSeconds = 30.0f;
  played.outcome = mb::RunSimMatch(settings, [&](const nlohmann::json& line) { played.lines.push_back(line.dump()); });
  return played;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = mb::ParseScenario(std::string(reinterpret_cast<const char*>(data), size));
  if (!std::holds_alternative<mb::Scenario>(parsed)) {
    return 0;
  }
  const Played first = Play(std::get<mb::Scenario>(parsed));
  const auto record = mb::ParseScenario(mb::WriteScenario(first.outcome.record));
  if (!std::holds_alternative<mb::Scenario>(record)) {
    std::abort();  // what the simulator records, the parser reads
  }
  const Played again = Play(std::get<mb::Scenario>(record));
  if (first.outcome.localWon.has_value()) {
    if (again.lines != first.lines) {
      std::abort();  // and it replays the same match
    }
  } else if (again.lines.empty() || again.lines.size() > first.lines.size() ||
             !std::equal(again.lines.begin(), again.lines.end() - 1, first.lines.begin())) {
    std::abort();  // or, for a match cut short, the same up to the end of its last turn
  }
  return 0;
}
