#pragma once
// The native client's link to the room server over WebSocket (Boost.Beast): the same messages
// as over ENet, one binary WebSocket message each. Owned and polled by one thread; Poll and
// Flush never wait. The browser build brings its own link on the browser's WebSocket.

#include <cstdint>
#include <memory>
#include <string>

#include "net/ClientTransport.h"

namespace mb {

struct WebSocketTransportSettings {
  std::size_t MaxMessageBytes = 256 * 1024;
  // Silence after which the server counts as gone; the link pings at half of it.
  std::uint32_t TimeoutMs = 10000;
  std::uint32_t ConnectTimeoutMs = 10000;
  // The numeric address the link goes out from; empty: the system's choice.
  std::string LocalAddress;
};

class WebSocketClientTransport : public IClientTransport {
 public:
  explicit WebSocketClientTransport(WebSocketTransportSettings settings = {});
  ~WebSocketClientTransport() override;
  WebSocketClientTransport(const WebSocketClientTransport&) = delete;
  WebSocketClientTransport& operator=(const WebSocketClientTransport&) = delete;

  bool Connect(const std::string& host, std::uint16_t port, std::uint32_t connectData) override;
  void Disconnect() override;
  bool Send(const std::uint8_t* data, std::size_t size) override;
  void Poll(ITransportHandler& handler) override;
  void Flush() override;
  // WebSocket keeps no round-trip figures and never resends: all zero.
  LinkStats Link() const override { return {}; }

  // Sends raw bytes as one message of the given kind (binary or text), bypassing nothing the
  // server checks: for tests of what a misbehaving client can do.
  bool SendRaw(const std::uint8_t* data, std::size_t size, bool text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mb
