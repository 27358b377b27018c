#pragma once
// How the room protocol rides on WebSocket, for the server's listener and every client of it:
// the address a client opens (its version hash in the query, as ENet carries it in the connect),
// and the close codes that carry a disconnect reason.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/Protocol.h"

namespace mb {

// The path of the WebSocket endpoint; a page's files have every other path.
constexpr std::string_view kWebSocketPath = "/ws";
// A close code of 4000 + n carries disconnect reason n.
constexpr std::uint16_t kWebSocketReasonBase = 4000;

// "/ws?v=<connectData>": the request target a client opens.
std::string WebSocketTarget(std::uint32_t connectData);
// Whether a request target names the WebSocket endpoint (whatever its query).
bool IsWebSocketTarget(std::string_view target);
// The connect word from a target's "v" parameter; 0 when it is missing or not a u32 in decimal,
// which no game version hashes to in practice, so the hello is refused as a version mismatch.
std::uint32_t WebSocketConnectData(std::string_view target);

std::uint16_t WebSocketCloseCode(wire::DisconnectReason reason);
// The disconnect reason a close code carries; 0 (none) for the standard codes.
std::uint32_t DisconnectReasonOfClose(std::uint16_t code);

}  // namespace mb
