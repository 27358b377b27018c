#pragma once
// A scenario read from a file given by a user: a regular file of bounded size, then parsed.

#include <cstddef>
#include <string>
#include <variant>

#include "replay/Scenario.h"

namespace mb {

// Far above the longest recorded match (a few kilobytes), far below what could exhaust memory.
constexpr std::size_t kMaxScenarioFileBytes = 4 * 1024 * 1024;

// The error is one line: the file, then why it was refused.
std::variant<Scenario, ScenarioError> LoadScenarioFile(const std::string& path);

}  // namespace mb
