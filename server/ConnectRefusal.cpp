#include "ConnectRefusal.h"

#include <enet/enet.h>

#include <cstring>

namespace mb {

bool BuildConnectRefusal(const std::uint8_t* datagram, std::size_t size, std::uint32_t reason, RefusalDatagram& reply) {
  if (size < 2) return false;
  std::uint16_t rawPeer = 0;
  std::memcpy(&rawPeer, datagram, 2);
  rawPeer = ENET_NET_TO_HOST_16(rawPeer);
  const unsigned flags = rawPeer & ENET_PROTOCOL_HEADER_FLAG_MASK;
  // A connect names no peer of ours yet; compressed datagrams are not ours to read.
  if ((rawPeer & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID ||
      (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
    return false;
  }
  const std::size_t headerSize = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  if (size < headerSize + sizeof(ENetProtocolConnect)) return false;
  ENetProtocolConnect connect;
  std::memcpy(&connect, datagram + headerSize, sizeof connect);
  if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return false;

  // Addressed to the client's own peer; unacknowledged, so nothing waits for an answer.
  const std::uint16_t toPeer = ENET_HOST_TO_NET_16(ENET_NET_TO_HOST_16(connect.outgoingPeerID) & ENET_PROTOCOL_MAXIMUM_PEER_ID);
  ENetProtocolDisconnect disconnect{};
  disconnect.header.command = ENET_PROTOCOL_COMMAND_DISCONNECT;
  disconnect.header.channelID = 0xFF;
  disconnect.header.reliableSequenceNumber = 0;
  disconnect.data = ENET_HOST_TO_NET_32(reason);
  static_assert(sizeof disconnect + 2 == sizeof(RefusalDatagram));
  std::memcpy(reply.data(), &toPeer, 2);
  std::memcpy(reply.data() + 2, &disconnect, sizeof disconnect);
  return true;
}

}  // namespace mb
