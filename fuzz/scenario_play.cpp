// Fuzz target: a parsed scenario played headless, both sides scripted, for at most half a
// minute of game time.

#include <cstdint>
#include <string>

#include "replay/Scenario.h"
#include "sim/SimMatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = mb::ParseScenario(std::string(reinterpret_cast<const char*>(data), size));
  if (!std::holds_alternative<mb::Scenario>(parsed)) {
    return 0;
  }
  mb::SimSettings settings;
  settings.scenario = &std::get<mb::Scenario>(parsed);
  settings.maxGameSeconds = 30.0f;
  mb::RunSimMatch(settings, [](const nlohmann::json&) {});
  return 0;
}
