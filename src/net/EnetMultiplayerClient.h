#pragma once
// The game's multiplayer client over ENet: the room logic with an ENet link under it. A
// WebSocket build adds its own factory beside this one.

#include <cstdint>
#include <memory>
#include <string>

#include "net/RoomClient.h"

namespace mb {

std::unique_ptr<RoomClient> CreateEnetMultiplayerClient(const std::string& host, std::uint16_t port);

}  // namespace mb
