#include "net/EnetClientTransport.h"

#include <enet/enet.h>

#include "net/EnetLibrary.h"

namespace mb {

EnetClientTransport::EnetClientTransport(EnetTransportSettings settings) : settings_(settings) {}

EnetClientTransport::~EnetClientTransport() {
  if (peer_ && connected_) {
    enet_peer_disconnect_now(peer_, 0);
  }
  if (host_) {
    enet_host_destroy(host_);
  }
}

bool EnetClientTransport::Connect(const std::string& host, std::uint16_t port, std::uint32_t connectData) {
  if (peer_ || !EnsureEnetInitialized()) {
    return false;
  }
  if (!host_) {
    host_ = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host_) {
      return false;
    }
    host_->maximumPacketSize = settings_.MaxPacketBytes;
    host_->maximumWaitingData = settings_.MaxWaitingBytes;
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, settings_.SocketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, settings_.SocketBufferBytes);
  }
  ENetAddress address{};
  address.port = port;
  // A numeric address needs no lookup; a name is resolved once here.
  if (enet_address_set_host_ip(&address, host.c_str()) != 0 && enet_address_set_host(&address, host.c_str()) != 0) {
    return false;
  }
  peer_ = enet_host_connect(host_, &address, 1, connectData);
  if (!peer_) {
    return false;
  }
  enet_peer_ping_interval(peer_, settings_.PingIntervalMs);
  enet_peer_timeout(peer_, ENET_PEER_TIMEOUT_LIMIT, settings_.TimeoutMinimumMs, settings_.TimeoutMaximumMs);
  connected_ = false;
  goodbyePending_ = false;
  lastPacketsLost_ = 0;
  return true;
}

void EnetClientTransport::Disconnect() {
  if (!peer_) {
    return;
  }
  if (connected_) {
    // A plain disconnect throws away what is still queued; this one lets the calls sent just
    // before it go out and be acknowledged first, and BoundGoodbye keeps that wait short.
    if (!goodbyePending_) {
      goodbyePending_ = true;
      goodbyeAskedAtMs_ = enet_time_get();
      enet_peer_disconnect_later(peer_, 0);
    }
  } else {
    // Still connecting: nothing to say goodbye to.
    enet_peer_reset(peer_);
    peer_ = nullptr;
    localDisconnectPending_ = true;
  }
}

void EnetClientTransport::Abandon() {
  if (peer_) {
    enet_peer_reset(peer_);
    peer_ = nullptr;
  }
  connected_ = false;
  goodbyePending_ = false;
  if (host_) {
    enet_host_destroy(host_);
    host_ = nullptr;
  }
}

bool EnetClientTransport::Send(const std::uint8_t* data, std::size_t size) {
  if (!peer_ || !connected_ || goodbyePending_) {
    return false;
  }
  ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
  if (!packet) {
    return false;
  }
  if (enet_peer_send(peer_, 0, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void EnetClientTransport::SampleResends() {
  if (!peer_) {
    return;
  }
  // ENet counts resent reliable commands in packetsLost and zeroes it every ten seconds.
  const std::uint32_t now = peer_->packetsLost;
  resent_ += now >= lastPacketsLost_ ? now - lastPacketsLost_ : now;
  lastPacketsLost_ = now;
}

void EnetClientTransport::Poll(ITransportHandler& handler) {
  if (localDisconnectPending_) {
    localDisconnectPending_ = false;
    handler.OnTransportDisconnected(0, false);
  }
  if (!host_) {
    return;
  }
  ENetEvent event;
  while (host_ && enet_host_service(host_, &event, 0) > 0) {
    SampleResends();
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        connected_ = true;
        handler.OnTransportConnected();
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        // After a goodbye nothing more is taken in, as with a plain disconnect.
        if (!goodbyePending_) handler.OnTransportMessage(event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: {
        const bool wasConnected = connected_;
        connected_ = false;
        goodbyePending_ = false;
        peer_ = nullptr;
        handler.OnTransportDisconnected(event.data, wasConnected);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  SampleResends();
  BoundGoodbye(handler);
}

// A link too poor to deliver the last calls in time is dropped with a last unacknowledged
// goodbye, so that leaving never waits for the peer timeout.
void EnetClientTransport::BoundGoodbye(ITransportHandler& handler) {
  if (!goodbyePending_ || !peer_ || enet_time_get() - goodbyeAskedAtMs_ < settings_.GoodbyeFlushMs) {
    return;
  }
  enet_peer_disconnect_now(peer_, 0);
  peer_ = nullptr;
  connected_ = false;
  goodbyePending_ = false;
  handler.OnTransportDisconnected(0, true);
}

void EnetClientTransport::Flush() {
  if (host_) {
    enet_host_flush(host_);
    SampleResends();
  }
}

long EnetClientTransport::NativeSocket() const { return host_ ? static_cast<long>(host_->socket) : -1; }

LinkStats EnetClientTransport::Link() const {
  LinkStats link;
  if (peer_) {
    link.RoundTripTimeMs = static_cast<std::int32_t>(peer_->roundTripTime);
    link.RoundTripTimeVarianceMs = static_cast<std::int32_t>(peer_->roundTripTimeVariance);
  }
  link.ResentReliableCommands = resent_;
  return link;
}

}  // namespace mb
