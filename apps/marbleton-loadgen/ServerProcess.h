#pragma once
// Runs a marbleton-server binary on a free loopback port (for a test or a benchmark), with its
// log in a temporary folder, and stops it with SIGTERM at the end.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mb {

class ServerProcess {
 public:
  // cpus, when given, are the only cores the server may run on.
  ServerProcess(const std::string& binary, std::vector<std::string> extraArgs, const std::string& logLevel = "debug",
                const std::vector<int>& cpus = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Running() const { return port_ != 0; }
  std::uint16_t Port() const { return port_; }
  // The WebSocket port, when the server was started with --ws-port; else 0.
  std::uint16_t WsPort() const { return wsPort_; }
  // Sends SIGTERM and waits; the exit status, or -1 if it did not exit normally. Later calls
  // return the same status.
  int Stop();
  std::string Log() const;
  std::string LogPath() const { return dir_ + "/server.log"; }
  // Leaves the log folder in place when this object goes away, for a failure to point at.
  void KeepLog() { keepLog_ = true; }
  pid_t Pid() const { return pid_; }

 private:
  void Launch(const std::string& binary, const std::vector<std::string>& extraArgs, const std::string& logLevel,
              const std::vector<int>& cpus, const std::string& portFile, const std::string& logFile);

  std::string dir_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::uint16_t wsPort_ = 0;
  int exitStatus_ = -1;
  bool keepLog_ = false;
};

}  // namespace mb
