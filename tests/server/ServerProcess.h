#pragma once
// Runs the real marbleton-server on a free loopback port for one test, with its log in a
// temporary folder, and stops it with SIGTERM at the end.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mb {
namespace testing {

class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> extraArgs = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Running() const { return port_ != 0; }
  std::uint16_t Port() const { return port_; }
  // Sends SIGTERM and waits; the exit status, or -1 if it did not exit normally.
  int Stop();
  std::string Log() const;

 private:
  std::string dir_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace testing
}  // namespace mb
