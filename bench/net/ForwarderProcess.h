#pragma once
// The bare ENet forwarder of the load generator (marbleton-loadgen --forward-server) in a
// process of its own, on the cores it is given, as the server it is compared with runs: a
// yardstick inside the benchmark would share its process and cores with the load threads.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Affinity.h"
#include "FreePort.h"

namespace mb {

class ForwarderProcess {
 public:
  ForwarderProcess(const std::string& binary, const std::vector<int>& cpus) {
    std::string folder = (std::filesystem::temp_directory_path() / "marbleton-forwarder-XXXXXX").string();
    if (!mkdtemp(folder.data())) return;
    dir_ = folder;
    const std::string out = dir_ + "/out.txt";
    {
      const PortDrawLock lock;
      const std::uint16_t port = FreeLoopbackPort(SOCK_DGRAM);
      std::vector<std::string> args = {binary, "--forward-server", "--server", "127.0.0.1:" + std::to_string(port)};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      pid_ = SpawnOnCpus(cpus, argv.data(), &actions);
      posix_spawn_file_actions_destroy(&actions);
      // It says "forwarder on port N" once bound.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(out);
        std::string words[3];
        int bound = 0;
        if (in >> words[0] >> words[1] >> words[2] >> bound && bound > 0) {
          port_ = static_cast<std::uint16_t>(bound);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }
  ~ForwarderProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) {
      std::remove((dir_ + "/out.txt").c_str());
      rmdir(dir_.c_str());
    }
  }
  ForwarderProcess(const ForwarderProcess&) = delete;
  ForwarderProcess& operator=(const ForwarderProcess&) = delete;

  // 0 when it could not be started.
  std::uint16_t Port() const { return port_; }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace mb
