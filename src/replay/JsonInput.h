#pragma once
// JSON read from a file: parsed with a depth limit and every library exception caught, numbers
// range-checked in whichever integer form the library stored them, and values shown in messages
// only as short excerpts (never printed whole, so never recursively).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace mb {

struct ParsedJson {
  nlohmann::json doc;
  std::string error;  // empty on success; a bounded, escaped line otherwise
};

ParsedJson ParseJsonInput(const std::string& text, int maxDepth);

// The value as a whole number from low to high, or nothing (also for 2^64 - 1 and fractions).
std::optional<long long> WholeNumberIn(const nlohmann::json& value, long long low, long long high);

// A value as a message may quote it: a scalar short, a string as an excerpt, a container by kind.
std::string ShownValue(const nlohmann::json& value);

}  // namespace mb
