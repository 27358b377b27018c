#pragma once
// Two sides of a match never carry the same name: turns and name plates tell them apart by it.

#include <algorithm>
#include <string>
#include <vector>

namespace mb {

// name, or name with " 2", " 3" ... when a name in taken already is it ("Player 2" for an
// empty one).
inline std::string DistinctName(const std::string& name, const std::vector<std::string>& taken) {
  auto isTaken = [&](const std::string& candidate) {
    return std::find(taken.begin(), taken.end(), candidate) != taken.end();
  };
  std::string candidate = name;
  for (int n = 2; isTaken(candidate); ++n) {
    candidate = (name.empty() ? std::string("Player") : name) + " " + std::to_string(n);
  }
  return candidate;
}

}  // namespace mb
