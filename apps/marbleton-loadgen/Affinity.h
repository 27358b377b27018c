#pragma once
// Which cores a thread may run on: a benchmark keeps the server and its load generator on
// disjoint cores, so on loopback neither one's kernel work lands on the other's.

#include <spawn.h>
#include <sys/types.h>

#include <vector>

namespace mb {

// The cores this thread may run on now, in ascending order.
std::vector<int> AllowedCpus();

// Keeps the calling thread (and what it starts later) on cpus; false when the kernel refuses
// or cpus is empty.
bool PinThisThread(const std::vector<int>& cpus);

// Starts argv[0] as a child on cpus (on this thread's own cores when cpus is empty); the child
// and every thread it starts keep them. Its pid, or -1 when it could not be started.
pid_t SpawnOnCpus(const std::vector<int>& cpus, char* const argv[], const posix_spawn_file_actions_t* actions);

}  // namespace mb
