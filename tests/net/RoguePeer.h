#pragma once
// A rogue room server on 127.0.0.1: a bare ENet host that accepts every connect and then says
// only what the test's answer function returns for each message it receives (nothing, a reply,
// or bytes that do not decode). Serviced from the test's own loop, so nothing runs beside it.

#include <enet/enet.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/EnetLibrary.h"
#include "net/Messages.h"

namespace mb {
namespace testing {

class RoguePeer {
 public:
  // connection counts the connects this peer has accepted, from 1; kind is the message's first
  // byte. The messages returned are sent back in order.
  using Answer = std::function<std::vector<wire::Bytes>(int connection, std::uint8_t kind)>;

  explicit RoguePeer(Answer answer = {}) : answer_(std::move(answer)) {
    EnsureEnetInitialized();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;  // any free port
    host_ = enet_host_create(&address, 8, 1, 0, 0);
    if (host_) {
      ENetAddress bound{};
      enet_socket_get_address(host_->socket, &bound);
      port_ = bound.port;
    }
  }
  ~RoguePeer() {
    if (host_) enet_host_destroy(host_);
  }
  RoguePeer(const RoguePeer&) = delete;
  RoguePeer& operator=(const RoguePeer&) = delete;

  bool Running() const { return host_ != nullptr; }
  std::uint16_t Port() const { return port_; }
  int Connections() const { return connections_; }

  void Service() {
    if (!host_) return;
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        event.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(++connections_));
      } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        const int connection = static_cast<int>(reinterpret_cast<std::intptr_t>(event.peer->data));
        const std::uint8_t kind = event.packet->dataLength > 0 ? event.packet->data[0] : 0;
        enet_packet_destroy(event.packet);
        if (!answer_) continue;
        for (const wire::Bytes& reply : answer_(connection, kind)) {
          ENetPacket* packet = enet_packet_create(reply.data(), reply.size(), ENET_PACKET_FLAG_RELIABLE);
          if (packet && enet_peer_send(event.peer, 0, packet) != 0) enet_packet_destroy(packet);
        }
      }
    }
    enet_host_flush(host_);
  }

 private:
  Answer answer_;
  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  int connections_ = 0;
};

template <class Message>
wire::Bytes Encoded(const Message& m) {
  wire::Bytes out;
  wire::Encode(out, m);
  return out;
}

inline bool Is(std::uint8_t kind, wire::MessageKind expected) { return kind == static_cast<std::uint8_t>(expected); }

// The step at which a rogue server falls silent; its earlier steps are answered as the real
// server would.
enum class SilentAt { Hello, JoinLobby, JoinRoom, FirstCall, Never };

// room answers a JoinRoom when the server is not silent there.
inline RoguePeer::Answer ServerSilentAt(SilentAt silent, std::function<std::vector<wire::Bytes>(int)> room = {}) {
  return [silent, room](int connection, std::uint8_t kind) -> std::vector<wire::Bytes> {
    if (Is(kind, wire::MessageKind::Hello) && silent != SilentAt::Hello) {
      return {Encoded(wire::Welcome{wire::kProtocolVersion, 4096, 256, 256, 32, 500, 4000})};
    }
    if (Is(kind, wire::MessageKind::JoinLobby) && silent != SilentAt::Hello && silent != SilentAt::JoinLobby) {
      return {Encoded(wire::LobbyJoined{"FriendsGame", 0})};
    }
    if (Is(kind, wire::MessageKind::JoinRoom) && silent == SilentAt::FirstCall) {
      return {Encoded(wire::RoomJoined{false, "512", 2, true, true, 2, 1, {{1, "Ann"}, {2, "Ben"}}})};
    }
    if (Is(kind, wire::MessageKind::JoinRoom) && room) return room(connection);
    return {};
  };
}

}  // namespace testing
}  // namespace mb
