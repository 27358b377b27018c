#pragma once
// One WebSocket client of the room server, from the upgrade request on: it opens a session in
// the room logic, hands it every binary message, and sends what the room logic queues, in order,
// with the close (4000 + reason) after it.

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "WebSocketHub.h"

namespace mb {

// Answers the upgrade; the peer then lives for as long as its connection, and holds its
// address's place for as long.
void StartWebSocketPeer(WebSocketHub& hub, beast::tcp_stream&& stream,
                        beast::http::request<beast::http::string_body>&& request, AddressSlot&& slot);

}  // namespace mb
