#pragma once
// One HTTP connection to the WebSocket port: the web root's files for GET and HEAD, 405 for
// every other method, the hand-over of an upgrade at the WebSocket path to its peer, and 404
// for an upgrade anywhere else. Every request's headers must be in within a deadline.

#include "WebSocketHub.h"

namespace mb {

// Serves the connection for as long as the client keeps it open.
void StartWebPageSession(WebSocketHub& hub, tcp::socket&& socket, AddressSlot&& slot);

}  // namespace mb
