#pragma once
// A connection for tests that writes its own bytes and records what the server answers: the
// refusals as "Kind:Error" texts, the welcome, the room and the disconnect's reason.

#include <string>
#include <vector>

#include "net/EnetClientTransport.h"
#include "net/Messages.h"

namespace mb {
namespace testing {

// A connection that writes its own bytes: hello, room and then whatever a case wants. Over
// ENet, or over any other link with the same calls.
template <class LinkType>
class BasicRawPeer : public ITransportHandler {
 public:
  std::vector<std::string> Replies;
  std::uint32_t DisconnectReason = 0;
  bool Disconnected = false;
  bool Welcomed = false;
  bool InRoom = false;

  void OnTransportConnected() override { Connected = true; }
  void OnTransportMessage(const std::uint8_t* data, std::size_t size) override {
    wire::ByteReader in(data + 1, size - 1);
    switch (static_cast<wire::MessageKind>(data[0])) {
      case wire::MessageKind::Welcome: Welcomed = true; break;
      case wire::MessageKind::RoomJoined: InRoom = true; break;
      case wire::MessageKind::OperationFailed: {
        wire::OperationFailed m;
        if (wire::Decode(in, m, wire::Limits::Unbounded())) {
          Replies.push_back(std::string(wire::MessageKindName(m.Operation)) + ":" + wire::ErrorCodeName(m.Error));
        }
        break;
      }
      default: break;
    }
  }
  void OnTransportDisconnected(std::uint32_t reason, bool) override {
    Disconnected = true;
    DisconnectReason = reason;
  }

  void Send(const wire::Bytes& bytes) { Link.Send(bytes.data(), bytes.size()); }
  void Service() {
    Link.Poll(*this);
    Link.Flush();
  }

  LinkType Link;
  bool Connected = false;
};

using RawPeer = BasicRawPeer<EnetClientTransport>;

}  // namespace testing
}  // namespace mb
