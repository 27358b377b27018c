#pragma once
// A real redis-server for a test or a benchmark: on a free loopback port, in its own temporary
// folder, keeping nothing on disk. It can be stopped and started again on the same port, as an
// operator's restart would.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mb {

class RedisProcess {
 public:
  RedisProcess();
  ~RedisProcess();
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  // The redis-server program, or empty when it is not installed.
  static std::string Binary();

  // Starts it (again) and waits until it answers; false when it does not. cpus, when given,
  // are the only cores it may run on.
  bool Start(const std::vector<int>& cpus = {});
  void Stop();
  bool Running() const { return pid_ > 0; }
  std::uint16_t Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Sends one inline command and returns the first line of the answer (empty on failure).
  std::string Ask(const std::string& command) const;
  // One field of INFO (e.g. "total_commands_processed"), or empty.
  std::string Info(const std::string& field) const;

 private:
  std::string dir_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace mb
