#pragma once
// Everything the room server can be told on its command line, with the defaults it runs with.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ServerLog.h"
#include "net/Wire.h"

namespace mb {

struct ServerConfig {
  std::string Bind = "127.0.0.1";
  std::uint16_t Port = 7777;
  int MaxCcu = 1000;
  // How long a silent peer keeps its place before it counts as gone.
  std::uint32_t PeerTimeoutMs = 5000;
  std::uint32_t HelloTimeoutMs = 5000;
  // How long a room holds the place of a player whose link dropped; 0: a drop is a leave.
  std::uint32_t ResumeGraceMs = 30000;
  // What the server keeps of a player's room traffic that the player has not acknowledged;
  // past it the session can no longer be taken back after a drop.
  std::size_t ResumeRetainBytes = 256 * 1024;
  wire::Limits Limits;
  std::uint32_t MessagesPerSecond = 500;
  std::uint32_t MessageBurst = 4000;
  // Unacknowledged data queued towards one peer; past it the peer is closed.
  std::size_t MaxPendingBytes = 1024 * 1024;
  int MaxStrikes = 10;
  int MaxRoomPlayers = 64;
  int SocketBufferBytes = 4 * 1024 * 1024;
  std::string PortFile;
  // Network threads, each serving a few ENet hosts on the shared port; 0 means one per core.
  int Threads = 0;
  LogLevel Level = LogLevel::Info;
  // The shared directory of a service of several instances (HOST:PORT of Redis); empty: alone.
  std::string Redis;
  // Where clients of the other instances reach this one (HOST:PORT).
  std::string PublicAddress;

  // The largest message the server sends: room lists and player lists are split to fit, and
  // a relayed call is its sender's message and five bytes.
  std::size_t ServerMessageBytes() const { return std::max<std::size_t>(16 * 1024, Limits.MaxMessageBytes + 64); }
  // Rooms one lobby lists at a time: a full list takes at most half a client's backlog.
  std::size_t ListedRoomsPerLobby() const {
    return std::clamp<std::size_t>(MaxPendingBytes / 2 / (Limits.MaxStringLength + 6), 1, 2000);
  }
};

// ENet hosts hold at most this many peers; a few are kept beyond the cap so that a client past
// it can be told "server full" instead of timing out.
constexpr int kMaxEnetPeers = 4095;
constexpr int kSparePeers = 31;
constexpr int kMaxCcuPerHost = kMaxEnetPeers - kSparePeers;
constexpr int kMaxCcuLimit = 65535;

}  // namespace mb
