#include "EnetListener.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "ConnectRefusal.h"
#include "net/EnetLibrary.h"
#include "ServerClock.h"

namespace mb {
namespace {

// Idle peers cost the server one wakeup per ping; every two seconds keeps 4000 idle clients
// cheap while a vanished one is still noticed within ping interval + peer timeout.
constexpr enet_uint32 kPingIntervalMs = 2000;
// Events handled in one pass; bounded so the deadlines and the hand-over keep up.
constexpr std::size_t kEventsPerPass = 512;
// Messages from other threads waiting for one host, per peer slot: a peer that falls this far
// behind is closed for its backlog anyway. A bound, not a size: the ring holds what waits.
constexpr std::size_t kHandOverItemsPerSlot = 64;

std::size_t HandOverItems(int slots) {
  return std::max<std::size_t>(4096, kHandOverItemsPerSlot * static_cast<std::size_t>(slots));
}

// The host being serviced on this thread (ENet's intercept hook names only the host), and the
// thread number of the hosts this thread serves.
thread_local EnetListener* currentListener = nullptr;
thread_local int currentThread = -1;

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

// One peer slot. Room-side fields (Session, Generation, Closed) are read and written under the
// room lock; the ENet peer is touched only by its host's thread.
class EnetListener::Peer : public IConnection {
 public:
  Peer(EnetListener& owner, std::uint32_t slot, ENetPeer* peer)
      : owner_(owner), slot_(slot), peer_(peer), maxPending_(owner.shared_.Config.MaxPendingBytes) {}

  bool Send(const std::uint8_t* data, std::size_t size) override {
    if (Closed) return true;  // going away; nothing more to queue
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    packet->userData = this;
    packet->freeCallback = &Peer::Released;
    pending_.fetch_add(size, std::memory_order_relaxed);
    if (owner_.OnOwnThread() && owner_.handOver_.Empty()) {
      owner_.Deliver(Command{slot_, Generation, packet, 0});
    } else if (!owner_.handOver_.Push(Command{slot_, Generation, packet, 0})) {
      enet_packet_destroy(packet);
      return false;
    }
    return pending_.load(std::memory_order_relaxed) <= maxPending_;
  }

  void Close(wire::DisconnectReason reason) override {
    Session = 0;
    Closed = true;
    const Command close{slot_, Generation, nullptr, static_cast<std::uint32_t>(reason)};
    if (owner_.OnOwnThread() && owner_.handOver_.Empty()) {
      owner_.Deliver(close);
    } else if (!owner_.handOver_.Push(close)) {
      std::lock_guard<std::mutex> lock(owner_.overflowLock_);
      owner_.overflow_.push_back(Command{slot_, Generation, nullptr, static_cast<std::uint32_t>(wire::DisconnectReason::Backlog)});
    }
  }

  std::string Describe() const override { return describe_; }
  int Host() const override { return owner_.index_; }
  int Thread() const override { return owner_.thread_; }

  // On the host's thread, under the room lock: a new connection takes the slot.
  void Reset() {
    ++Generation;
    Session = 0;
    Closed = false;
    pending_.store(0);
    char ip[64] = "?";
    enet_address_get_host_ip(&peer_->address, ip, sizeof ip);
    describe_ = std::string(ip) + ":" + std::to_string(peer_->address.port);
  }

  ENetPeer* Enet() const { return peer_; }

  SessionId Session = 0;
  std::uint32_t Generation = 0;
  bool Closed = true;

 private:
  // ENet frees a reliable packet once the peer acknowledged it (or the peer was reset).
  static void Released(ENetPacket* packet) {
    ReleasePending(static_cast<Peer*>(packet->userData)->pending_, packet->dataLength);
  }

  EnetListener& owner_;
  std::uint32_t slot_;
  ENetPeer* peer_;
  std::size_t maxPending_;
  std::atomic<std::size_t> pending_{0};
  std::string describe_;
};

EnetListener::EnetListener(SharedRooms& shared, int index, int thread, int slots)
    : shared_(shared), index_(index), thread_(thread), slots_(slots), handOver_(HandOverItems(slots)) {}

EnetListener::~EnetListener() {
  Command command;
  while (handOver_.Pop(command)) {
    if (command.Packet) enet_packet_destroy(command.Packet);
  }
  // Destroying the host frees queued packets, whose callbacks still reach peers_; it resets
  // every slot it was created with.
  if (host_) {
    host_->peerCount = static_cast<std::size_t>(slots_);
    enet_host_destroy(host_);
  }
}

bool EnetListener::Start(std::uint16_t port) {
  const ServerConfig& config = shared_.Config;
  if (!EnsureEnetInitialized()) {
    shared_.Log.Error("enet_init_failed");
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, config.Bind.c_str()) != 0) {
    shared_.Log.Error("bad_bind_address").Field("bind", config.Bind);
    return false;
  }
  address.port = port != 0 ? port : config.Port;
  // Created unbound, so the socket can share its port before it binds.
  host_ = enet_host_create(nullptr, static_cast<std::size_t>(slots_), 1, 0, 0);
  const int yes = 1;
  if (!host_ || setsockopt(host_->socket, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes) != 0 ||
      enet_socket_bind(host_->socket, &address) != 0) {
    shared_.Log.Error("bind_failed").Field("bind", config.Bind).Field("port", address.port);
    return false;
  }
  enet_socket_get_address(host_->socket, &host_->address);
  // ENet's 32 MB defaults would let one peer make the server hold that much for it.
  host_->maximumPacketSize = config.ServerMessageBytes();
  host_->maximumWaitingData = 256 * 1024;
  host_->intercept = &EnetListener::Intercept;
  const int rcv = SetSocketBuffer(host_->socket, SO_RCVBUF, SO_RCVBUFFORCE, config.SocketBufferBytes);
  const int snd = SetSocketBuffer(host_->socket, SO_SNDBUF, SO_SNDBUFFORCE, config.SocketBufferBytes);
  port_ = host_->address.port;
  peers_.resize(host_->peerCount);  // each made when its slot first sees a peer
  ShrinkToPeers();
  shared_.Log.Info("listening")
      .Field("bind", config.Bind)
      .Field("port", port_)
      .Field("host", index_)
      .Field("max_ccu", config.MaxCcu)
      .Field("peer_slots", slots_)
      .Field("rcvbuf", rcv)
      .Field("sndbuf", snd);
  return true;
}

void EnetListener::EnterThread(int thread) { currentThread = thread; }

bool EnetListener::OnOwnThread() const { return currentThread == thread_; }

int EnetListener::Socket() const { return static_cast<int>(host_->socket); }

bool EnetListener::HasEvents() const { return !enet_list_empty(&host_->dispatchQueue); }

// ENet walks the slots [0, peerCount) on every service call and every flush, and gives a
// connect the first free one, so the host keeps peerCount just past its highest slot in use:
// the walks then pass only slots that hold peers, however many the host could hold. A connect
// that finds no free slot within that range widens it by one, before ENet looks for a slot.
bool EnetListener::MakeRoomForConnect() {
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    if (host_->peers[i].state == ENET_PEER_STATE_DISCONNECTED) return true;
  }
  if (host_->peerCount >= static_cast<std::size_t>(slots_)) return false;
  ++host_->peerCount;
  return true;
}

void EnetListener::ShrinkToPeers() {
  std::size_t used = host_->peerCount;
  while (used > 1 && host_->peers[used - 1].state == ENET_PEER_STATE_DISCONNECTED) --used;
  host_->peerCount = used;
}

// Every datagram passes here first. A connect the server cannot take is answered at once
// from the datagram itself, so no burst of them can wait on a peer slot or a resend.
int EnetListener::Intercept(ENetHost* host, ENetEvent*) {
  EnetListener* self = currentListener;
  if (!self || self->host_ != host) return 0;
  const bool stopping = self->shared_.Stopping.load(std::memory_order_relaxed);
  const bool full = self->shared_.Sessions.load(std::memory_order_relaxed) >= self->shared_.Config.MaxCcu;
  const auto reason = stopping ? wire::DisconnectReason::ServerShutdown : wire::DisconnectReason::ServerFull;
  RefusalDatagram reply;
  if (!BuildConnectRefusal(host->receivedData, host->receivedDataLength, static_cast<std::uint32_t>(reason), reply)) {
    return 0;
  }
  if (!stopping && !full && self->MakeRoomForConnect()) return 0;
  ENetBuffer buffer;
  buffer.data = reply.data();
  buffer.dataLength = reply.size();
  enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  self->shared_.Rooms.Metrics().Refused(stopping ? Refusal::ShuttingDown : Refusal::ServerFull);
  char ip[64] = "?";
  enet_address_get_host_ip(&host->receivedAddress, ip, sizeof ip);
  self->shared_.Log.Info("refused")
      .Field("reason", stopping ? "shutting_down" : "server_full")
      .Field("peer", std::string(ip) + ":" + std::to_string(host->receivedAddress.port))
      .Field("host", self->index_);
  return 1;
}

void EnetListener::Deliver(const Command& command) {
  unflushed_ = true;
  Peer& peer = *peers_[command.Slot];
  ENetPeer* enet = peer.Enet();
  const bool current = command.Generation == peer.Generation && enet->state == ENET_PEER_STATE_CONNECTED;
  if (command.Packet) {
    sentPacket_ = true;
    // A peer that is already going away gets its disconnect event soon; nothing to send.
    if (!current || enet_peer_send(enet, 0, command.Packet) != 0) enet_packet_destroy(command.Packet);
    return;
  }
  if (!current) return;
  // The replies that explain a close go out before it; a peer too far behind to read them is
  // cut off at once.
  if (command.Reason == static_cast<std::uint32_t>(wire::DisconnectReason::Backlog)) {
    enet_peer_disconnect(enet, command.Reason);
  } else {
    enet_peer_disconnect_later(enet, command.Reason);
  }
}

void EnetListener::DrainHandOver() {
  Command command;
  while (handOver_.Pop(command)) Deliver(command);
  std::vector<Command> cut;
  {
    std::lock_guard<std::mutex> lock(overflowLock_);
    cut.swap(overflow_);
  }
  for (const Command& c : cut) Deliver(c);
}

void EnetListener::HandleLocked(const ENetEvent& event, std::int64_t nowMs) {
  const auto slot = static_cast<std::size_t>(event.peer - host_->peers);
  if (!peers_[slot]) peers_[slot] = std::make_unique<Peer>(*this, static_cast<std::uint32_t>(slot), event.peer);
  Peer& peer = *peers_[slot];
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      peer.Reset();
      enet_peer_timeout(event.peer, ENET_PEER_TIMEOUT_LIMIT, shared_.Config.PeerTimeoutMs, shared_.Config.PeerTimeoutMs);
      enet_peer_ping_interval(event.peer, kPingIntervalMs);
      if (shared_.Stopping.load()) {
        peer.Close(wire::DisconnectReason::ServerShutdown);
      } else {
        peer.Session = shared_.Rooms.Open(peer, event.data, nowMs);
      }
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      if (peer.Session != 0) shared_.Rooms.Receive(peer.Session, event.packet->data, event.packet->dataLength, nowMs);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      if (peer.Session != 0) {
        const SessionId id = peer.Session;
        peer.Session = 0;
        peer.Closed = true;
        shared_.Rooms.Lost(id);
      }
      break;
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

// Each event is handled as ENet hands it over, as a bare ENet host would: what it sends goes
// out with the next flush, packed with whatever else that round carries.
// Every service call and every flush walks all of the host's peers, so a pass makes one service
// call (which reads what the socket holds and acknowledges it), takes the rest of what that call
// read from ENet's queue without another walk, and leaves the replies to one flush. Whether
// more has arrived is left to the thread's wait, which returns at once when a socket holds data:
// a service call that finds nothing would cost two walks and a failed read.
std::size_t EnetListener::Serve() {
  currentListener = this;
  ENetEvent event;
  std::size_t handled = 0;
  // A pass that stopped at its bound left events queued; they come first.
  int result = enet_host_check_events(host_, &event);
  if (result == 0) result = enet_host_service(host_, &event, 0);
  while (result > 0) {
    shared_.Locked([&](RoomServer&) { HandleLocked(event, NowMs()); });
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    if (++handled == kEventsPerPass) break;
    // What other threads handed over joins the same rounds.
    if (handled % 64 == 0) DrainHandOver();
    result = enet_host_check_events(host_, &event);
  }
  if (result < 0) shared_.Log.Warn("service_failed").Field("host", index_);
  currentListener = nullptr;
  // Connect and disconnect events come straight out of a service call, before it has sent the
  // acknowledgements of what it read: the flush sends them too.
  if (handled > 0) unflushed_ = true;
  return handled;
}

bool EnetListener::Finish() {
  DrainHandOver();
  // Stamped once a pass rather than per message: the quiet check needs only that resolution.
  if (sentPacket_) {
    lastSentMs_ = NowMs();
    sentPacket_ = false;
  }
  // While ENet still holds undispatched events, the next pass handles them first and its flush
  // sends everything queued so far, packed per peer; a flush now would split each peer's
  // replies over two datagrams.
  if (HasEvents()) return true;
  if (unflushed_) enet_host_flush(host_);
  unflushed_ = false;
  return false;
}

bool EnetListener::AnyPeerLeft() const {
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return true;
  }
  return false;
}

void EnetListener::LogStopped() const {
  shared_.Log.Info("host_stopped")
      .Field("host", index_)
      .Field("datagrams_sent", host_->totalSentPackets)
      .Field("datagrams_received", host_->totalReceivedPackets);
}

}  // namespace mb
