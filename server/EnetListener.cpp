#include "EnetListener.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <chrono>
#include <string>

#include "net/EnetLibrary.h"

namespace mb {
namespace {

// Idle peers cost the server one wakeup per ping; every two seconds keeps 4000 idle clients
// cheap while a vanished one is still noticed within ping interval + peer timeout.
constexpr enet_uint32 kPingIntervalMs = 2000;
constexpr int kEventsPerPass = 4096;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Asks for the buffer size beyond the system's cap where allowed (root), else within it, and
// reports what the kernel granted.
int SetSocketBuffer(ENetSocket socket, int option, int forceOption, int bytes) {
  if (setsockopt(socket, SOL_SOCKET, forceOption, &bytes, sizeof bytes) != 0) {
    setsockopt(socket, SOL_SOCKET, option, &bytes, sizeof bytes);
  }
  int granted = 0;
  socklen_t length = sizeof granted;
  getsockopt(socket, SOL_SOCKET, option, &granted, &length);
  return granted;
}

}  // namespace

class EnetListener::Peer : public IConnection {
 public:
  Peer(ENetPeer* peer, std::size_t maxPending) : peer_(peer), maxPending_(maxPending) {}

  bool Send(const std::uint8_t* data, std::size_t size) override {
    // A peer that is already going away gets its disconnect event soon; nothing to queue.
    if (peer_->state != ENET_PEER_STATE_CONNECTED) return true;
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    packet->userData = this;
    packet->freeCallback = &Peer::Released;
    pending_ += size;
    if (enet_peer_send(peer_, 0, packet) != 0) {
      enet_packet_destroy(packet);
      return false;
    }
    return pending_ <= maxPending_;
  }

  void Close(wire::DisconnectReason reason) override {
    Session = 0;
    // The replies that explain a close go out before it; a peer too far behind to read them
    // is cut off at once.
    if (reason == wire::DisconnectReason::Backlog) {
      enet_peer_disconnect(peer_, static_cast<enet_uint32>(reason));
    } else {
      enet_peer_disconnect_later(peer_, static_cast<enet_uint32>(reason));
    }
  }

  std::string Describe() const override {
    char ip[64] = "?";
    enet_address_get_host_ip(&peer_->address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(peer_->address.port);
  }

  void Reset() {
    Session = 0;
    pending_ = 0;
  }

  SessionId Session = 0;

 private:
  // ENet frees a reliable packet once the peer acknowledged it (or the peer was reset).
  static void Released(ENetPacket* packet) {
    auto* self = static_cast<Peer*>(packet->userData);
    self->pending_ = packet->dataLength > self->pending_ ? 0 : self->pending_ - packet->dataLength;
  }

  ENetPeer* peer_;
  std::size_t maxPending_;
  std::size_t pending_ = 0;
};

EnetListener::EnetListener(const ServerConfig& config, RoomServer& rooms, ServerLog& log)
    : config_(config), rooms_(rooms), log_(log) {}

EnetListener::~EnetListener() {
  // Destroying the host frees queued packets, whose callbacks still reach peers_.
  if (host_) enet_host_destroy(host_);
}

bool EnetListener::Start() {
  if (!EnsureEnetInitialized()) {
    log_.Error("enet_init_failed");
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, config_.Bind.c_str()) != 0) {
    log_.Error("bad_bind_address").Field("bind", config_.Bind);
    return false;
  }
  address.port = config_.Port;
  const int slots = std::min(kMaxEnetPeers, config_.MaxCcu + kSparePeers);
  host_ = enet_host_create(&address, static_cast<std::size_t>(slots), 1, 0, 0);
  if (!host_) {
    log_.Error("bind_failed").Field("bind", config_.Bind).Field("port", config_.Port);
    return false;
  }
  // ENet's 32 MB defaults would let one peer make the server hold that much for it.
  host_->maximumPacketSize = config_.ServerMessageBytes();
  host_->maximumWaitingData = 256 * 1024;
  const int rcv = SetSocketBuffer(host_->socket, SO_RCVBUF, SO_RCVBUFFORCE, config_.SocketBufferBytes);
  const int snd = SetSocketBuffer(host_->socket, SO_SNDBUF, SO_SNDBUFFORCE, config_.SocketBufferBytes);
  ENetAddress bound{};
  enet_socket_get_address(host_->socket, &bound);
  port_ = bound.port;
  peers_.reserve(host_->peerCount);
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    peers_.push_back(std::make_unique<Peer>(&host_->peers[i], config_.MaxPendingBytes));
  }
  log_.Info("listening")
      .Field("bind", config_.Bind)
      .Field("port", port_)
      .Field("max_ccu", config_.MaxCcu)
      .Field("peer_slots", slots)
      .Field("rcvbuf", rcv)
      .Field("sndbuf", snd);
  return true;
}

void EnetListener::Handle(const ENetEvent& event, std::int64_t nowMs) {
  Peer& peer = *peers_[static_cast<std::size_t>(event.peer - host_->peers)];
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      peer.Reset();
      enet_peer_timeout(event.peer, ENET_PEER_TIMEOUT_LIMIT, config_.PeerTimeoutMs, config_.PeerTimeoutMs);
      enet_peer_ping_interval(event.peer, kPingIntervalMs);
      peer.Session = rooms_.Open(peer, event.data, nowMs);
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      if (peer.Session != 0) {
        rooms_.Receive(peer.Session, event.packet->data, event.packet->dataLength, nowMs);
      }
      enet_packet_destroy(event.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      if (peer.Session != 0) {
        const SessionId id = peer.Session;
        peer.Session = 0;
        rooms_.Lost(id);
      }
      break;
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

void EnetListener::Run(const std::atomic<bool>& stop) {
  ENetEvent event;
  while (!stop.load(std::memory_order_relaxed)) {
    // The wait bounds how late the hello deadline and batched room lists can be.
    int result = enet_host_service(host_, &event, 10);
    // Under load events keep coming; the batch is bounded so the clock the rate limit reads,
    // the hello deadline and the lobby lists keep up.
    for (int handled = 0; result > 0; ++handled) {
      Handle(event, NowMs());
      if (handled == kEventsPerPass) break;
      result = enet_host_service(host_, &event, 0);
    }
    if (result < 0) {
      log_.Warn("service_failed");
    }
    rooms_.Tick(NowMs());
    enet_host_flush(host_);
  }
  Shutdown();
}

void EnetListener::Shutdown() {
  log_.Info("shutting_down").Field("sessions", rooms_.SessionCount());
  rooms_.CloseAll(wire::DisconnectReason::ServerShutdown);
  // Give the goodbyes a moment to be acknowledged; stragglers are dropped with the host.
  const std::int64_t deadline = NowMs() + 500;
  ENetEvent event;
  auto anyLeft = [&] {
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
      if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return true;
    }
    return false;
  };
  while (anyLeft() && NowMs() < deadline) {
    if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
      enet_packet_destroy(event.packet);
    }
  }
}

}  // namespace mb
