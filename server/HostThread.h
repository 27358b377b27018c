#pragma once
// One network thread of the room server and the few ENet hosts it serves. It services a host
// when its socket holds data and every host now and then for ENet's timers, sends what the room
// logic queued, and sleeps until a socket or a hand-over ring has something.

#include <atomic>
#include <cstdint>
#include <vector>

#include "EnetListener.h"

namespace mb {

class HostThread {
 public:
  HostThread(SharedRooms& shared, int index, std::vector<EnetListener*> hosts);
  ~HostThread();
  HostThread(const HostThread&) = delete;
  HostThread& operator=(const HostThread&) = delete;

  // Serves until stop is set, then says goodbye to the hosts' peers. The thread with ticks
  // enforces the room logic's deadlines and sends the lobbies' batched changes.
  void Run(const std::atomic<bool>& stop, bool ticks);

 private:
  void Pass(bool ticks);
  void Wait(int timeoutMs);
  bool AnyPeerLeft() const;

  SharedRooms& shared_;
  int index_;
  std::vector<EnetListener*> hosts_;
  std::vector<char> readable_;  // per host: its socket held data at the last wait
  std::vector<char> signalled_;  // per host: its ring woke the thread
  int epoll_ = -1;              // every host's socket and wake descriptor
  std::int64_t nextTickMs_ = 0;
  std::int64_t nextSweepMs_ = 0;
  std::int64_t nextQuietSweepMs_ = 0;
};

}  // namespace mb
