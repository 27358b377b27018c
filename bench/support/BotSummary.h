#pragma once
// Runs a marbleton-bot command line and returns its last line, the summary, as JSON (a
// discarded value when there is none).

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace mb {

inline nlohmann::json BotSummary(const std::string& command) {
  FILE* out = popen(command.c_str(), "r");
  if (!out) return {};
  std::string last;
  char buffer[65536];
  while (std::fgets(buffer, sizeof buffer, out)) last = buffer;
  pclose(out);
  return nlohmann::json::parse(last, nullptr, false);
}

}  // namespace mb
