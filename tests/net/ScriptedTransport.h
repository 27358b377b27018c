#pragma once
// A transport that plays the server from a script: the test queues encoded server messages
// and the client's room logic receives them on its next Service(), as from a real link.

#include <deque>
#include <vector>

#include "net/ClientTransport.h"
#include "net/Messages.h"

namespace mb {
namespace testing {

class ScriptedTransport : public IClientTransport {
 public:
  std::deque<wire::Bytes> Incoming;
  std::vector<wire::Bytes> Sent;

  bool Connect(const std::string&, std::uint16_t, std::uint32_t) override { return connecting_ = true; }
  void Disconnect() override {}
  bool Send(const std::uint8_t* data, std::size_t size) override {
    Sent.emplace_back(data, data + size);
    return true;
  }
  void Poll(ITransportHandler& handler) override {
    if (connecting_) {
      connecting_ = false;
      handler.OnTransportConnected();
    }
    DeliverIncoming(handler);
  }
  // Hands every queued server message to the client, in order.
  void DeliverIncoming(ITransportHandler& handler) {
    while (!Incoming.empty()) {
      const wire::Bytes m = std::move(Incoming.front());
      Incoming.pop_front();
      handler.OnTransportMessage(m.data(), m.size());
    }
  }
  void Flush() override {}
  LinkStats Link() const override { return {}; }

 private:
  bool connecting_ = false;
};

}  // namespace testing
}  // namespace mb
