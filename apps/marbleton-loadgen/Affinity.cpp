/*
 * Reads and sets the set of cores a thread may run on, and starts child processes on chosen cores.
 * The spawn moves the calling thread first and puts it back afterwards.
 */
#include "Affinity.h"

#include <pthread.h>
#include <sched.h>

extern char** environ;

namespace mb {

std::vector<int> AllowedCpus() {
  std::vector<int> cpus;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (pthread_getaffinity_np(pthread_self(), sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  }
  return cpus;
}

bool PinThisThread(const std::vector<int>& cpus) {
  if (cpus.empty()) return false;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : cpus) {
    // Numbers outside the fixed-size set are skipped, because CPU_SET has no room for them.
    if (cpu >= 0 && cpu < CPU_SETSIZE) CPU_SET(cpu, &set);
  }
  return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

pid_t SpawnOnCpus(const std::vector<int>& cpus, char* const argv[], const posix_spawn_file_actions_t* actions) {
  // A child inherits the spawning thread's cores, so this thread moves there for the spawn.
  const std::vector<int> mine = cpus.empty() ? std::vector<int>{} : AllowedCpus();
  if (!cpus.empty()) PinThisThread(cpus);
  pid_t pid = -1;
  // posix_spawn returns its error instead of setting errno, and pid is unspecified after a
  // failure, hence the reset.
  if (posix_spawn(&pid, argv[0], actions, nullptr, argv, environ) != 0) pid = -1;
  if (!cpus.empty()) PinThisThread(mine);
  return pid;
}

}  // namespace mb
