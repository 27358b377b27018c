#include "EnetServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace mb {
namespace {

// ENet walks every slot of its host on each service call and each flush, so a walk costs as
// many peers as the host holds, for every datagram that wakes it. Small hosts keep that walk
// short however many users the server has: a thread serves several, each only when its socket
// has data, and sweeps them all for ENet's timers now and then.
constexpr int kPeersPerHost = 64;
constexpr int kMaxHostsPerThread = 16;

int HostsPerThread(const ServerConfig& config) {
  const int perThread = kPeersPerHost * config.Threads;
  return std::clamp((config.MaxCcu * 5 / 4 + perThread - 1) / perThread, 1, kMaxHostsPerThread);
}

// A host holds its share of the users and a margin for the kernel's uneven spread, not the
// whole cap; a connect that finds its host full is refused like one over the cap.
int SlotsPerHost(const ServerConfig& config, int hosts) {
  const int share = (config.MaxCcu * 5 / 4 + hosts - 1) / hosts;
  return std::min(kMaxEnetPeers, std::min(config.MaxCcu, share + 64) + kSparePeers);
}

}  // namespace

EnetServer::EnetServer(const ServerConfig& config, RoomServer& rooms, ServerLog& log)
    : config_(config), shared_(config_, rooms, log) {}

EnetServer::~EnetServer() = default;

// Sharing a port would also let a second server onto ours; a plain bind first makes sure
// nobody holds it.
bool EnetServer::PortIsFree(std::uint16_t port) const {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  inet_pton(AF_INET, config_.Bind.c_str(), &address.sin_addr);
  const bool free = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return free;
}

bool EnetServer::Start() {
  if (config_.Threads <= 0) config_.Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = config_.Threads;
  if (config_.Port != 0 && !PortIsFree(config_.Port)) {
    shared_.Log.Error("bind_failed").Field("bind", config_.Bind).Field("port", config_.Port).Field("why", "in use");
    return false;
  }
  const int perThread = HostsPerThread(config_);
  const int slots = SlotsPerHost(config_, threads * perThread);
  for (int t = 0; t < threads; ++t) {
    std::vector<EnetListener*> hosts;
    for (int h = 0; h < perThread; ++h) {
      const int index = static_cast<int>(listeners_.size());
      listeners_.push_back(std::make_unique<EnetListener>(shared_, index, t, slots));
      if (!listeners_.back()->Start(index == 0 ? 0 : listeners_.front()->Port())) return false;
      hosts.push_back(listeners_.back().get());
    }
    threads_.push_back(std::make_unique<HostThread>(shared_, t, std::move(hosts)));
  }
  return true;
}

void EnetServer::Run(const std::atomic<bool>& stop) {
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < threads_.size(); ++i) {
    others.emplace_back([this, i, &stop] { threads_[i]->Run(stop, false); });
  }
  threads_.front()->Run(stop, true);
  for (auto& t : others) t.join();
}

}  // namespace mb
