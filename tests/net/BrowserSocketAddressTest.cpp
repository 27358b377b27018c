// The browser's WebSocket link: the address it opens and the disconnect word it reads from a
// close code, as the server's WebSocket carriage defines them.

#include <gtest/gtest.h>

#include "net/BrowserSocketTransport.h"

namespace mb {
namespace {

struct AddressCase {
  const char* name;
  const char* host;
  std::uint16_t port;
  const char* path;
  std::uint32_t hash;
  const char* address;
};

class BrowserSocketAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BrowserSocketAddress, CarriesTheVersionHashInTheQuery) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(BrowserSocketTransport::Address(c.host, c.port, c.path, c.hash), c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserSocketAddress,
    ::testing::Values(
        AddressCase{"ServerPath", "192.168.1.20", 8080, "/ws", 3243136376u, "ws://192.168.1.20:8080/ws?v=3243136376"},
        AddressCase{"PathWithoutSlash", "localhost", 80, "ws", 1u, "ws://localhost:80/ws?v=1"},
        AddressCase{"PathWithItsOwnQuery", "host", 9000, "/ws?room=a", 7u, "ws://host:9000/ws?room=a&v=7"},
        AddressCase{"Ipv6LiteralGetsBrackets", "::1", 8080, "/ws", 0u, "ws://[::1]:8080/ws?v=0"},
        AddressCase{"BracketedIpv6StaysAsItIs", "[::1]", 8080, "/ws", 0u, "ws://[::1]:8080/ws?v=0"}),
    [](const ::testing::TestParamInfo<AddressCase>& param) { return std::string(param.param.name); });

TEST(BrowserSocketCloseCode, ReadsTheReasonFrom4000Up) {
  EXPECT_EQ(BrowserSocketTransport::ReasonOfCloseCode(4001), 1u);  // server full
  EXPECT_EQ(BrowserSocketTransport::ReasonOfCloseCode(4007), 7u);  // server shutting down
  EXPECT_EQ(BrowserSocketTransport::ReasonOfCloseCode(4000), 0u);
  // Standard codes carry no reason: the client closed, or the link broke.
  EXPECT_EQ(BrowserSocketTransport::ReasonOfCloseCode(1000), 0u);
  EXPECT_EQ(BrowserSocketTransport::ReasonOfCloseCode(1006), 0u);
  EXPECT_EQ(BrowserSocketTransport::ReasonOfCloseCode(5000), 0u);
}

}  // namespace
}  // namespace mb
