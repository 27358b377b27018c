// Fuzz target: the scenario file parser. A scenario that parses must write and parse again to
// the same scenario.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = mb::ParseScenario(std::string(reinterpret_cast<const char*>(data), size));
  if (const auto* error = std::get_if<mb::ScenarioError>(&parsed)) {
    if (error->message.empty() || error->message.size() > 400) {
      std::abort();  // every refusal is one short message
    }
    return 0;
  }
  const std::string written = mb::WriteScenario(std::get<mb::Scenario>(parsed));
  const auto again = mb::ParseScenario(written);
  if (!std::holds_alternative<mb::Scenario>(again) || mb::WriteScenario(std::get<mb::Scenario>(again)) != written) {
    std::abort();
  }
  return 0;
}
