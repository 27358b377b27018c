#pragma once
// How the client library reaches the server: whole messages over one reliable, ordered link.
// ENet is the first such link; a WebSocket one can sit beside it without the client's room
// logic knowing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/TrafficStats.h"

namespace mb {

class ITransportHandler {
 public:
  virtual ~ITransportHandler() = default;
  virtual void OnTransportConnected() = 0;
  virtual void OnTransportMessage(const std::uint8_t* data, std::size_t size) = 0;
  // reason is the server's disconnect word (0 when none came: a timeout or our own goodbye).
  virtual void OnTransportDisconnected(std::uint32_t reason, bool wasConnected) = 0;
};

class IClientTransport {
 public:
  virtual ~IClientTransport() = default;
  // Starts connecting; the outcome arrives through Poll. connectData travels with the connect.
  virtual bool Connect(const std::string& host, std::uint16_t port, std::uint32_t connectData) = 0;
  // Polite goodbye; the disconnect still arrives through Poll.
  virtual void Disconnect() = 0;
  // Drops the link at once without a word to the server, as a killed process would; no
  // disconnect arrives through Poll then. False where the link cannot do that (it is left up).
  virtual bool AbandonNow() { return false; }
  // Queues one message reliably; false when there is no link.
  virtual bool Send(const std::uint8_t* data, std::size_t size) = 0;
  // Delivers everything received so far, in order, without waiting.
  virtual void Poll(ITransportHandler& handler) = 0;
  // Puts queued messages on the wire.
  virtual void Flush() = 0;
  virtual LinkStats Link() const = 0;
};

}  // namespace mb
