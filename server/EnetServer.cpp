#include "EnetServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace mb {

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
  for (int i = 0; i < threads; ++i) {
    listeners_.push_back(std::make_unique<EnetListener>(shared_, i));
    if (!listeners_.back()->Start(i == 0 ? 0 : listeners_.front()->Port())) return false;
  }
  return true;
}

void EnetServer::Run(const std::atomic<bool>& stop) {
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < listeners_.size(); ++i) {
    others.emplace_back([this, i, &stop] { listeners_[i]->Run(stop, false); });
  }
  listeners_.front()->Run(stop, true);
  for (auto& t : others) t.join();
}

}  // namespace mb
