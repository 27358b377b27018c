/*
 * Builds a RoomClient that owns an ENet link with default settings, aimed at host and port.
 */
#include "net/EnetMultiplayerClient.h"

#include "net/EnetClientTransport.h"

namespace mb {

std::unique_ptr<RoomClient> CreateEnetMultiplayerClient(const std::string& host, std::uint16_t port) {
  return std::make_unique<RoomClient>(std::make_unique<EnetClientTransport>(), host, port);
}

}  // namespace mb
