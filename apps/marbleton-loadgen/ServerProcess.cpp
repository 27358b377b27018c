/*
 * Launches a child server, learns from a file which ports it bound, and reaps it at the end. The
 * constructor calls Launch up to five times. Launch sets port_ on success, and puts pid_ back to
 * -1 when the child exited early, which is what allows another attempt. A child that stays alive
 * but reports nothing for ten seconds ends the attempts with port_ still 0, and Stop still has its
 * pid to end it.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Affinity.h"
#include "FreePort.h"

namespace mb {

ServerProcess::ServerProcess(const std::string& binary, std::vector<std::string> extraArgs,
                             const std::string& logLevel, const std::vector<int>& cpus) {
  char pattern[] = "/tmp/marbleton-server-XXXXXX";
  dir_ = mkdtemp(pattern);
  const std::string portFile = dir_ + "/port";
  const std::string logFile = dir_ + "/server.log";
  // A port free a moment ago: should something take it before the server binds, the server
  // exits and the next attempt draws another.
  for (int attempt = 0; attempt < 5 && port_ == 0 && pid_ < 0; ++attempt) {
    Launch(binary, extraArgs, logLevel, cpus, portFile, logFile);
  }
}

void ServerProcess::Launch(const std::string& binary, const std::vector<std::string>& extraArgs,
                           const std::string& logLevel, const std::vector<int>& cpus, const std::string& portFile,
                           const std::string& logFile) {
  // Held until Launch returns, so it spans both the draw of the port and the wait for the server
  // to report it.
  const PortDrawLock lock;
  std::vector<std::string> args = {binary, "--port", std::to_string(FreeLoopbackPort(SOCK_DGRAM)), "--port-file", portFile,
                                   "--log-level", logLevel};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error follows standard output into the log. The actions run in the order they were
  // added, so the open must come first.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_ = SpawnOnCpus(cpus, argv.data(), &actions);
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ < 0) return;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(portFile);
    int port = 0;
    if (in >> port && port > 0) {
      port_ = static_cast<std::uint16_t>(port);
      int wsPort = 0;
      if (in >> wsPort && wsPort > 0) wsPort_ = static_cast<std::uint16_t>(wsPort);
      return;
    }
    int status = 0;
    // waitpid gives 0 while the child still runs. Once reaped, its pid may be reused by another
    // process, so pid_ is cleared and Stop cannot signal it.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

ServerProcess::~ServerProcess() {
  Stop();
  if (keepLog_) return;
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

int ServerProcess::Stop() {
  if (pid_ < 0) return exitStatus_;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // A server ended by a signal has no exit code and is reported as -1.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return exitStatus_;
}

std::string ServerProcess::Log() const {
  std::ifstream in(dir_ + "/server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace mb
