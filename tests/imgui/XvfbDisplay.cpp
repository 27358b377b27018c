/*
 * Runs Xvfb as a child process for the object's lifetime: the constructor spawns it, reads its
 * display number from a pipe and exports it as DISPLAY, and the destructor ends and reaps it.
 */
#include "imgui/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace mb::test {

XvfbDisplay::XvfbDisplay() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  // -displayfd: Xvfb takes the first free display number and writes it to the pipe once it
  // accepts connections.
  const std::string fd = std::to_string(pipeFds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copy of the write end. With this one closed, read returns 0 if Xvfb
  // exits early, so the loop below ends at once.
  close(pipeFds[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(pipeFds[0]);
    error_ = "cannot start Xvfb (is the xvfb package installed?)";
    return;
  }
  std::string number;
  pollfd ready{pipeFds[0], POLLIN, 0};
  char c = 0;
  // The 20 s limit applies to each wait for a byte.
  while (poll(&ready, 1, 20000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(pipeFds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not report a display within 20 s";
    return;
  }
  name_ = ":" + number;
  setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
  // A child that started but reported no display still has a positive pid_, so it is ended here
  // too.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace mb::test
