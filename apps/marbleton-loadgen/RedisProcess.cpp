/*
 * Runs one child process at a time and talks to it over short-lived TCP connections. The
 * constructor makes the folder and draws the port, and both stay the same across Stop and Start.
 * Start spawns the program and polls it with Ask; Info picks one field out of the text that Ask
 * returns. pid_ ties them together: it is positive while a child is held, and Stop, which the
 * destructor also calls, sets it back to -1.
 */
#include "RedisProcess.h"

#include "Affinity.h"
#include "FreePort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/time.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace mb {

std::string RedisProcess::Binary() {
  for (const char* candidate : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"}) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

RedisProcess::RedisProcess() {
  char pattern[] = "/tmp/marbleton-redis-XXXXXX";
  dir_ = mkdtemp(pattern);
  port_ = FreeLoopbackPort(SOCK_STREAM);
}

RedisProcess::~RedisProcess() {
  // The child must be gone before its folder is deleted. The error_code overload keeps a failed
  // delete from throwing out of the destructor.
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

bool RedisProcess::Start(const std::vector<int>& cpus) {
  const std::string binary = Binary();
  if (pid_ > 0 || binary.empty()) return pid_ > 0;
  std::vector<std::string> args = {binary, "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                   "--save", "", "--appendonly", "no", "--dir", dir_,
                                   "--logfile", dir_ + "/redis.log", "--daemonize", "no"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must be complete by now and must outlive the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = SpawnOnCpus(cpus, argv.data(), nullptr);
  if (pid_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // A refused connection gives an empty answer, so the loop simply tries again until the
    // deadline.
    if (Ask("PING") == "+PONG") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Stop();
  return false;
}

std::string RedisProcess::Ask(const std::string& command) const {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  const timeval timeout{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port_);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string line = command + "\r\n";
    if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
      char buffer[65536];
      ssize_t got = 0;
      // A bulk answer ($length, then the text) may come in several reads.
      while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer[0] != '$') break;
        const auto head = answer.find("\r\n");
        // For "$5\r\nhello", head is 2 and the answer is whole at 2 + 2 + 5 = 9 bytes.
        if (head != std::string::npos && answer.size() >= head + 2 + std::strtoul(answer.c_str() + 1, nullptr, 10)) break;
      }
    }
  }
  close(fd);
  if (answer.empty() || answer[0] != '$') return answer.substr(0, answer.find("\r\n"));
  return answer.substr(answer.find("\r\n") + 2);
}

std::string RedisProcess::Info(const std::string& field) const {
  const std::string info = Ask("INFO");
  const auto at = info.find(field + ":");
  if (at == std::string::npos) return {};
  const auto from = at + field.size() + 1;
  // In "uptime:42\r\n" the value starts at 0 + 6 + 1 = 7 and its line ends at 9, which gives "42".
  return info.substr(from, info.find("\r\n", from) - from);
}

void RedisProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Blocks until the child has exited and is reaped, so a following Start does not meet the old
  // process on the same port.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace mb
