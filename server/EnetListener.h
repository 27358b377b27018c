#pragma once
// One ENet host of the room server, owned by one thread. Several share one UDP port
// (SO_REUSEPORT): the kernel keeps each client on one socket, so each host walks only its own
// peers. The room logic is shared behind one lock; what it sends to a peer of another host
// travels through that host's hand-over ring, in the order it was produced.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Connection.h"
#include "HandOver.h"
#include "RoomServer.h"
#include "ServerConfig.h"
#include "ServerLog.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;
typedef struct _ENetPacket ENetPacket;

namespace mb {

// What the hosts of one server share.
struct SharedRooms {
  SharedRooms(const ServerConfig& config, RoomServer& rooms, ServerLog& log) : Config(config), Rooms(rooms), Log(log) {}
  const ServerConfig& Config;
  RoomServer& Rooms;
  ServerLog& Log;
  std::mutex Lock;  // guards Rooms and every Peer's room-side fields
  std::atomic<int> Sessions{0};
  std::atomic<bool> Stopping{false};
  std::atomic<bool> ClosedAll{false};
};

class EnetListener {
 public:
  EnetListener(SharedRooms& shared, int index);
  ~EnetListener();
  EnetListener(const EnetListener&) = delete;
  EnetListener& operator=(const EnetListener&) = delete;

  // Binds to the configured port, or to port when it is not 0 (the hosts after the first);
  // false (and logged) when it cannot.
  bool Start(std::uint16_t port);
  std::uint16_t Port() const { return port_; }
  // Serves until stop is set, then says goodbye to its peers. The host with ticks enforces the
  // room logic's deadlines and sends the lobbies' batched changes.
  void Run(const std::atomic<bool>& stop, bool ticks);

  class Peer;
  struct Command {
    std::uint32_t Slot = 0;
    std::uint32_t Generation = 0;
    ENetPacket* Packet = nullptr;  // a message, or a close when null
    std::uint32_t Reason = 0;
  };

 private:
  friend class Peer;
  static int Intercept(ENetHost* host, ENetEvent* event);
  bool HasFreeSlot() const;
  bool OnOwnThread() const;
  void Pass(bool ticks, std::int64_t& nextTickMs);
  void HandleLocked(const ENetEvent& event, std::int64_t nowMs);
  void Deliver(const Command& command);
  void DrainHandOver();
  void Wait(int timeoutMs);
  bool AnyPeerLeft() const;

  SharedRooms& shared_;
  int index_;
  std::vector<std::unique_ptr<Peer>> peers_;
  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  HandOver<Command> handOver_;
  // Closes that found the ring full: the peer is cut off at once.
  std::mutex overflowLock_;
  std::vector<Command> overflow_;
  bool unflushed_ = false;  // something was queued since the last service call
};

}  // namespace mb
