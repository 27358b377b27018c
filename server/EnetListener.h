#pragma once
// One ENet host of the room server, served by one thread (a thread serves a few). All share one
// UDP port (SO_REUSEPORT): the kernel keeps each client on one socket, so each host walks only
// its own peers. The room logic is shared behind one lock; what it sends to a peer of a host
// on another thread travels through that host's hand-over ring, in the order it was produced.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Connection.h"
#include "HandOver.h"
#include "RoomLock.h"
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
  alignas(64) RoomLock Lock;  // guards Rooms and every Peer's room-side fields
  // The user count for the refusal check that every received datagram makes; written only
  // when it changes, so that the threads' reads of it stay cheap.
  // Kept off the lock's cache line, which every event writes.
  alignas(64) std::atomic<int> Sessions{0};
  void NoteSessions() {
    const int now = static_cast<int>(Rooms.SessionCount());
    if (Sessions.load(std::memory_order_relaxed) != now) Sessions.store(now, std::memory_order_relaxed);
  }
  // Runs room logic under the lock and keeps the user count the hosts read fresh.
  template <class Work>
  void Locked(Work&& work) {
    std::lock_guard<RoomLock> lock(Lock);
    work(Rooms);
    NoteSessions();
  }
  std::atomic<bool> Stopping{false};
  std::atomic<bool> ClosedAll{false};
};

class EnetListener {
 public:
  // Room for slots peers.
  EnetListener(SharedRooms& shared, int index, int thread, int slots);
  ~EnetListener();
  EnetListener(const EnetListener&) = delete;
  EnetListener& operator=(const EnetListener&) = delete;

  // Binds to the configured port, or to port when it is not 0 (the hosts after the first);
  // false (and logged) when it cannot.
  bool Start(std::uint16_t port);
  std::uint16_t Port() const { return port_; }

  // The calling thread serves the hosts of this thread number from now on.
  static void EnterThread(int thread);
  // One service call: reads what the socket holds and handles it (at most a bounded number of
  // events); the number handled.
  std::size_t Serve();
  // Takes in what other threads handed over and sends everything queued; true when ENet
  // still holds events that Serve should take before the thread sleeps.
  bool Finish();
  bool HasEvents() const;
  // Whether a message went out since the given time: only then may a resend fall due.
  bool SentSince(std::int64_t ms) const { return lastSentMs_ >= ms; }
  // For the thread's wait: its socket, and its hand-over ring's side of the sleep.
  int Socket() const;
  bool PrepareToSleep() { return handOver_.PrepareToSleep(); }
  int WakeDescriptor() const { return handOver_.WakeDescriptor(); }
  void Woken(bool signalled) { handOver_.Woken(signalled); }
  bool AnyPeerLeft() const;
  // Narrows the slots ENet walks to those up to the last one in use.
  void ShrinkToPeers();
  void LogStopped() const;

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
  bool MakeRoomForConnect();
  bool OnOwnThread() const;
  void HandleLocked(const ENetEvent& event, std::int64_t nowMs);
  void Deliver(const Command& command);
  void DrainHandOver();

  SharedRooms& shared_;
  int index_;
  int thread_;
  int slots_;
  std::vector<std::unique_ptr<Peer>> peers_;
  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  HandOver<Command> handOver_;
  // Closes that found the ring full: the peer is cut off at once.
  std::mutex overflowLock_;
  std::vector<Command> overflow_;
  bool unflushed_ = false;  // something was queued since the last flush
  std::int64_t lastSentMs_ = 0;
  bool sentPacket_ = false;  // since lastSentMs_ was stamped
};

}  // namespace mb
