/*
 * Turns HOST:PORT text into a checked bind address and back again. ParseMetricsAddress splits the
 * text, checks the port, then the host, and stops at the first fault with why set; Text puts back
 * the brackets that parsing took off.
 */
#include "MetricsAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>

namespace mb {

std::string MetricsAddress::Text() const {
  return (V6 ? "[" + Host + "]" : Host) + ":" + std::to_string(Port);
}

std::optional<MetricsAddress> ParseMetricsAddress(std::string_view text, std::string& why) {
  // Searching from the right keeps the colons of an IPv6 host out of the split: "[::1]:9100"
  // splits at index 5 into "[::1]" and "9100".
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
    why = "wants HOST:PORT, for example 127.0.0.1:9100";
    return std::nullopt;
  }
  MetricsAddress address;
  std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // from_chars stops at the first non-digit, so "80x" fails only on the end check, and 70000 fits
  // an unsigned and fails only on the range.
  if (error != std::errc() || end != port.data() + port.size() || value > 65535) {
    why = "the port must be a number from 0 to 65535";
    return std::nullopt;
  }
  address.Port = static_cast<std::uint16_t>(value);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    address.V6 = true;
  }
  address.Host = std::string(host);
  unsigned char parsed[sizeof(in6_addr)];
  // Without brackets the family stays IPv4, so "::1:9100" is refused here.
  if (inet_pton(address.V6 ? AF_INET6 : AF_INET, address.Host.c_str(), parsed) != 1) {
    why = address.V6 ? "the host is not an IPv6 address" : "the host must be a numeric IPv4 address or [IPv6]";
    return std::nullopt;
  }
  return address;
}

}  // namespace mb
