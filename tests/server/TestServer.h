#pragma once
// The server binary this build made, started for one test with full logging.

#include "ServerProcess.h"

namespace mb {
namespace testing {

class TestServer : public ServerProcess {
 public:
  explicit TestServer(std::vector<std::string> extraArgs = {}) : ServerProcess(MARBLETON_SERVER_BIN, std::move(extraArgs)) {}
};

}  // namespace testing
}  // namespace mb
