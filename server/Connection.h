#pragma once
// What the room logic needs from one client connection, whatever carries it (ENet or a
// WebSocket).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/Protocol.h"

namespace mb {

// A connection's backlog shrinks by what its link has delivered; never below zero, since a
// link may report bytes it was never counted for (a reset peer's packets).
inline void ReleasePending(std::atomic<std::size_t>& pending, std::size_t bytes) {
  std::size_t now = pending.load(std::memory_order_relaxed);
  while (!pending.compare_exchange_weak(now, bytes > now ? 0 : now - bytes, std::memory_order_relaxed)) {
  }
}

class IConnection {
 public:
  virtual ~IConnection() = default;
  // Queues one message reliably, in order. False once the peer's backlog is over its cap: the
  // room logic then closes it.
  virtual bool Send(const std::uint8_t* data, std::size_t size) = 0;
  // Closes with a reason the client can read; no more messages arrive from it.
  virtual void Close(wire::DisconnectReason reason) = 0;
  // The peer's address, for logs.
  virtual std::string Describe() const = 0;
  // Which of the server's hosts carries it, and which thread serves that host, for logs.
  virtual int Host() const { return 0; }
  virtual int Thread() const { return 0; }
};

}  // namespace mb
