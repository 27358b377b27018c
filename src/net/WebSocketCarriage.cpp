/*
 * Converts between the room protocol's connect word and disconnect reasons and their WebSocket
 * forms, a request target and a close code. The functions keep no state.
 */
#include "net/WebSocketCarriage.h"

namespace mb {

std::string WebSocketTarget(std::uint32_t connectData) {
  return std::string(kWebSocketPath) + "?v=" + std::to_string(connectData);
}

bool IsWebSocketTarget(std::string_view target) { return target.substr(0, target.find('?')) == kWebSocketPath; }

std::uint32_t WebSocketConnectData(std::string_view target) {
  const std::size_t query = target.find('?');
  if (query == std::string_view::npos) return 0;
  std::string_view rest = target.substr(query + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find('&');
    const std::string_view pair = rest.substr(0, end);
    // An empty "v=" is passed over like any other parameter; the first one with a value decides
    // the result, good or bad.
    if (pair.size() > 2 && pair.substr(0, 2) == "v=") {
      std::uint64_t value = 0;
      for (const char c : pair.substr(2)) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the number
        // is.
        if (value > 0xFFFFFFFFu) return 0;
      }
      return static_cast<std::uint32_t>(value);
    }
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return 0;
}

std::uint16_t WebSocketCloseCode(wire::DisconnectReason reason) {
  return static_cast<std::uint16_t>(kWebSocketReasonBase + static_cast<std::uint32_t>(reason));
}

std::uint32_t DisconnectReasonOfClose(std::uint16_t code) {
  // 4003 gives 3; 4000 itself and codes from 5000 up give 0.
  return code > kWebSocketReasonBase && code < kWebSocketReasonBase + 1000 ? code - kWebSocketReasonBase : 0;
}

}  // namespace mb
