#pragma once
// On loopback a sender pays for the receiver's kernel work, so what is measured (a server, or a
// service of servers) and its load generator get disjoint cores: the measured side the last few
// this process may use (the first tend to take the machine's interrupts), the generator the
// rest. With too few cores to split, neither is pinned.

#include <vector>

#include "Affinity.h"

namespace mb {

struct CoreSplit {
  std::vector<int> Server;
  std::vector<int> Load;
};

inline CoreSplit SplitCores(int serverCores) {
  const std::vector<int> all = AllowedCpus();
  CoreSplit split;
  if (static_cast<int>(all.size()) < 2 * serverCores) return split;
  split.Load.assign(all.begin(), all.end() - serverCores);
  split.Server.assign(all.end() - serverCores, all.end());
  return split;
}

}  // namespace mb
