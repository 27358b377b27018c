#pragma once
// Refuses a connect without a peer slot: from the connect datagram alone it builds the one
// datagram that ends the client's attempt with a disconnect reason, as the host would after
// accepting it. The client's ENet reports it as a disconnect carrying that reason.

#include <array>
#include <cstddef>
#include <cstdint>

namespace mb {

using RefusalDatagram = std::array<std::uint8_t, 10>;

// True when datagram is an ENet connect; reply then holds the refusal carrying reason.
bool BuildConnectRefusal(const std::uint8_t* datagram, std::size_t size, std::uint32_t reason, RefusalDatagram& reply);

}  // namespace mb
