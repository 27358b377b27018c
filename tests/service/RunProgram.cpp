/*
 * Spawns a program without a shell, gathers its standard output and standard error through one
 * pipe, and reaps it for its exit status. Output is read to its end before waitpid, since a child
 * facing a full pipe would block and never exit.
 */
#include "RunProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

namespace mb::test {

ProgramResult RunProgram(std::vector<std::string> args, const std::vector<std::string>& env) {
  ProgramResult result;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(env);
  std::vector<char*> envp;
  auto replaced = [&](const char* entry) {
    for (const auto& e : environment) {
      // The name keeps its equals sign, so an entry for "PATH=" does not displace a variable that
      // merely starts with PATH.
      const auto name = e.substr(0, e.find('=') + 1);
      if (std::string_view(entry).rfind(name, 0) == 0) return true;
    }
    return false;
  };
  for (char** e = environ; *e; ++e) {
    if (!replaced(*e)) envp.push_back(*e);
  }
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to close first, or the read loop would never see the
  // end of the output.
  close(pipeFds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.Output.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  if (!started) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace mb::test
