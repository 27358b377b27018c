#pragma once
// The room server's network side: several ENet hosts on one UDP port, one per thread, around
// one shared room logic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "EnetListener.h"

namespace mb {

class EnetServer {
 public:
  EnetServer(const ServerConfig& config, RoomServer& rooms, ServerLog& log);
  ~EnetServer();
  EnetServer(const EnetServer&) = delete;
  EnetServer& operator=(const EnetServer&) = delete;

  // Binds every host; false (and logged) when one cannot.
  bool Start();
  std::uint16_t Port() const { return listeners_.empty() ? 0 : listeners_.front()->Port(); }
  // Serves on config.Threads threads (this one included) until stop is set.
  void Run(const std::atomic<bool>& stop);
  // For other listeners that serve the same rooms beside the ENet hosts.
  SharedRooms& Shared() { return shared_; }

 private:
  bool PortIsFree(std::uint16_t port) const;

  ServerConfig config_;
  SharedRooms shared_;
  std::vector<std::unique_ptr<EnetListener>> listeners_;
};

}  // namespace mb
