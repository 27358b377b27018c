#include "support/XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mb::test {

namespace {
// Reads the display number Xvfb writes once it accepts clients, waiting at most 20 s.
std::string ReadDisplayNumber(int fd) {
  std::string digits;
  pollfd watch{fd, POLLIN, 0};
  while (poll(&watch, 1, 20000) > 0) {
    char c = 0;
    if (read(fd, &c, 1) != 1 || c == '\n') {
      break;
    }
    digits += c;
  }
  return digits;
}
}  // namespace

bool XvfbServer::Start(std::string& error) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error = "cannot make a pipe";
    return false;
  }
  server_ = fork();
  if (server_ < 0) {
    error = "cannot fork";
    return false;
  }
  if (server_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test program
    close(pipeFds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    const std::string fd = std::to_string(pipeFds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x2000x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  const std::string number = ReadDisplayNumber(pipeFds[0]);
  close(pipeFds[0]);
  if (number.empty()) {
    Stop();
    error = "Xvfb did not start; install the xvfb package (tools/packages.txt lists it)";
    return false;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  // No sound card is needed or wanted here.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  return true;
}

void XvfbServer::Stop() {
  if (server_ > 0) {
    // A display server busy starting up may sit on SIGTERM; it gets 5 s before SIGKILL, so a test
    // program can never hang in its teardown.
    kill(server_, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
      ended = waitpid(server_, &status, WNOHANG) == server_;
      if (!ended) usleep(50000);
    }
    if (!ended) {
      kill(server_, SIGKILL);
      waitpid(server_, &status, 0);
    }
    server_ = -1;
  }
  display_.clear();
}

}  // namespace mb::test
