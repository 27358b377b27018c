/*
 * Starts the bot with its standard output and standard error on two pipes and collects what it
 * writes by polling. WaitForLine and Wait both call Drain while they wait, which empties the pipes
 * so the child does not stall on a full one. A pid_ of -1 means there is no child left to reap, so
 * Kill after a finished Wait does nothing.
 */
#include "BotProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace mb {
namespace testing {

BotProcess::BotProcess(std::vector<std::string> args) {
  args.insert(args.begin(), MARBLETON_BOT_BIN);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
  // Without this flag, Drain would block in read as soon as a pipe ran empty.
  fcntl(out_, F_SETFL, O_NONBLOCK);
  fcntl(err_, F_SETFL, O_NONBLOCK);
}

BotProcess::~BotProcess() {
  Kill();
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

void BotProcess::Drain() {
  char buffer[4096];
  for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;) {
    partial_.append(buffer, static_cast<std::size_t>(n));
  }
  // An unfinished line stays for the next call: "ab\ncd" stores "ab" and keeps "cd".
  for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
    lines_.push_back(partial_.substr(0, end));
    partial_.erase(0, end + 1);
  }
  for (ssize_t n; (n = read(err_, buffer, sizeof buffer)) > 0;) {
    errors_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> BotProcess::WaitForLine(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Starting at 0 also finds lines collected by earlier calls; within this call no line is
  // searched twice.
  std::size_t checked = 0;
  do {
    Drain();
    for (; checked < lines_.size(); ++checked) {
      if (lines_[checked].find(text) != std::string::npos) return lines_[checked];
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

int BotProcess::Wait(std::chrono::milliseconds timeout) {
  if (pid_ < 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    Drain();
    if (std::chrono::steady_clock::now() >= deadline) {
      Kill();
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pid_ = -1;
  // Picks up what the child wrote between the last poll and its exit.
  Drain();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BotProcess::Kill() {
  if (pid_ < 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Reaps the child, which would otherwise remain as a zombie.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace testing
}  // namespace mb
