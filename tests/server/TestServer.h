#pragma once
// The server binary this build made, started for one test with full logging. When it goes
// away it must have exited cleanly with no sanitizer report in its output; otherwise the test
// fails and the log is kept for reading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerProcess.h"

namespace mb {
namespace testing {

// The first line of a sanitizer's report in a log, or empty.
inline std::string SanitizerReport(const std::string& log) {
  static const char* const kMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                       "WARNING: ThreadSanitizer", "ERROR: UndefinedBehaviorSanitizer"};
  for (const char* mark : kMarks) {
    const auto at = log.find(mark);
    if (at == std::string::npos) continue;
    const auto start = log.rfind('\n', at);
    const auto from = start == std::string::npos ? 0 : start + 1;
    return log.substr(from, log.find('\n', at) - from);
  }
  return {};
}

class TestServer : public ServerProcess {
 public:
  explicit TestServer(std::vector<std::string> extraArgs = {}) : ServerProcess(MARBLETON_SERVER_BIN, std::move(extraArgs)) {}

  ~TestServer() {
    if (Pid() < 0 && !Running()) return;  // never started: the test has said so already
    const int status = Stop();
    const std::string report = SanitizerReport(Log());
    if (status != 0 || !report.empty()) {
      KeepLog();
      ADD_FAILURE() << "marbleton-server exited with status " << status << (report.empty() ? "" : ", ") << report
                    << "; its log is kept at " << LogPath();
    }
  }
};

}  // namespace testing
}  // namespace mb
