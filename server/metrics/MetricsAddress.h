#pragma once
// The metrics endpoint's bind address, HOST:PORT with a numeric IPv4 host or a bracketed IPv6
// one, checked before anything is bound so a typo is a clear start-up error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mb {

struct MetricsAddress {
  std::string Host;  // without brackets
  std::uint16_t Port = 0;
  bool V6 = false;

  // HOST:PORT again, as civetweb's listening_ports option also takes it.
  std::string Text() const;
};

// The address, or nothing with why saying what is wrong.
std::optional<MetricsAddress> ParseMetricsAddress(std::string_view text, std::string& why);

}  // namespace mb
