#pragma once
// Which cores a thread may run on: a benchmark keeps the server and its load generator on
// disjoint cores, so on loopback neither one's kernel work lands on the other's.

#include <vector>

namespace mb {

// The cores this thread may run on now, in ascending order.
std::vector<int> AllowedCpus();

// Keeps the calling thread (and what it starts later) on cpus; false when the kernel refuses
// or cpus is empty.
bool PinThisThread(const std::vector<int>& cpus);

}  // namespace mb
