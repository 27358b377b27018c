// Fuzz target: a request target as a browser or an attacker sends it to the WebSocket
// listener. Whatever the bytes, a mapped path stays below the web root: relative, made of
// plain names (none empty, none hidden, no "." or ".."), with no backslash or NUL; and the
// WebSocket endpoint test, the version word and the Accept-Encoding reading take it without
// fault.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "WebRoot.h"
#include "net/WebSocketCarriage.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckRelative(const std::string& path) {
  Check(!path.empty() && path.front() != '/');
  Check(path.find('\\') == std::string::npos && path.find('\0') == std::string::npos);
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = std::string_view(path).substr(start, end - start);
    Check(!segment.empty() && segment.front() != '.');
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view target(reinterpret_cast<const char*>(data), size);
  if (const auto relative = mb::WebRelativePath(target)) CheckRelative(*relative);
  mb::AcceptsGzip(target);
  const std::uint32_t word = mb::WebSocketConnectData(target);
  if (mb::IsWebSocketTarget(target)) Check(target.substr(0, mb::kWebSocketPath.size()) == mb::kWebSocketPath);
  // The target a client builds reads back as the word it carries.
  Check(mb::WebSocketConnectData(mb::WebSocketTarget(word)) == word);
  Check(mb::IsWebSocketTarget(mb::WebSocketTarget(word)));
  return 0;
}
