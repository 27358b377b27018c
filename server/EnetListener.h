#pragma once
// The room server's ENet side: one host, owned by the thread that calls Run, turning ENet
// events into RoomServer calls and RoomServer sends into ENet packets.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Connection.h"
#include "RoomServer.h"
#include "ServerConfig.h"
#include "ServerLog.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace mb {

class EnetListener {
 public:
  EnetListener(const ServerConfig& config, RoomServer& rooms, ServerLog& log);
  ~EnetListener();
  EnetListener(const EnetListener&) = delete;
  EnetListener& operator=(const EnetListener&) = delete;

  // Binds the socket; false (and logged) when it cannot.
  bool Start();
  std::uint16_t Port() const { return port_; }
  // Serves until stop is set, then says goodbye to every peer.
  void Run(const std::atomic<bool>& stop);

  class Peer;

 private:
  void Handle(const ENetEvent& event, std::int64_t nowMs);
  void Shutdown();

  ServerConfig config_;
  RoomServer& rooms_;
  ServerLog& log_;
  // One per ENet peer slot, so packets in flight can find their slot's backlog counter.
  std::vector<std::unique_ptr<Peer>> peers_;
  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
};

}  // namespace mb
