#pragma once
// Runs the real marbleton-bot as a child process, reading its standard output line by line and
// its standard error as a whole, for tests of the program as an operator uses it.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mb {
namespace testing {

class BotProcess {
 public:
  explicit BotProcess(std::vector<std::string> args);
  ~BotProcess();
  BotProcess(const BotProcess&) = delete;
  BotProcess& operator=(const BotProcess&) = delete;

  // Waits up to timeout for a line of standard output containing text; the line, or nothing.
  std::optional<std::string> WaitForLine(const std::string& text, std::chrono::milliseconds timeout);
  // Waits for the exit; the status, or -1 on a signal or when the timeout passed (it is killed then).
  int Wait(std::chrono::milliseconds timeout);
  void Kill();

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& Errors() const { return errors_; }

 private:
  void Drain();

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string partial_;
  std::vector<std::string> lines_;
  std::string errors_;
};

// The JSON lines of one event kind ("settled", "end", ...) from a bot's output.
inline std::vector<nlohmann::json> BotEvents(const std::vector<std::string>& lines, const std::string& event) {
  std::vector<nlohmann::json> out;
  for (const auto& l : lines) {
    auto j = nlohmann::json::parse(l);
    if (j["event"] == event) out.push_back(j);
  }
  return out;
}

}  // namespace testing
}  // namespace mb
