// marbleton-bot over WebSocket as an operator runs it: one bot on each link plays a full match
// in one room of the real server, and both see the same board at every settled turn.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BotProcess.h"
#include "ServerProcess.h"

namespace mb {
namespace testing {
namespace {

using std::chrono::seconds;

// One pairing of links. Each flag picks the arguments Reach hands to that bot; the pairing with
// neither bot on WebSocket is not among the cases.
struct LinkCase {
  const char* Name;
  bool HostOverWebSocket;
  bool JoinerOverWebSocket;
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the
// struct's raw bytes.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.Name; }

class WebSocketBots : public ::testing::TestWithParam<LinkCase> {
 protected:
  // Gives the first two arguments of a bot's command line. The ports come from the running server,
  // because the WebSocket one is asked for as 0 and is known only after the start.
  std::vector<std::string> Reach(bool webSocket) const {
    if (webSocket) return {"--ws", "ws://127.0.0.1:" + std::to_string(server.WsPort()) + "/ws"};
    return {"--server", "127.0.0.1:" + std::to_string(server.Port())};
  }
  // GoogleTest builds a new fixture for each case, so no match shares a server with another.
  ServerProcess server{MARBLETON_SERVER_BIN, {"--ws-port", "0", "--ws-bind", "127.0.0.1"}, "info"};
};

TEST_P(WebSocketBots, PlayAFullMatchOnTheSameBoards) {
  ASSERT_TRUE(server.Running() && server.WsPort() != 0) << server.Log();
  auto hostArgs = Reach(GetParam().HostOverWebSocket);
  hostArgs.insert(hostArgs.end(), {"--host", "--name", "Anna", "--seed", "21"});
  BotProcess host(hostArgs);
  // The joiner needs the room code, so it cannot start before the host has printed it. The assert
  // also guards the dereference of line below.
  const auto line = host.WaitForLine("\"code\"", seconds(10));
  ASSERT_TRUE(line) << host.Errors();
  auto joinArgs = Reach(GetParam().JoinerOverWebSocket);
  joinArgs.insert(joinArgs.end(), {"--join", nlohmann::json::parse(*line)["code"].get<std::string>(), "--name", "Bea",
                                   "--seed", "22"});
  BotProcess joiner(joinArgs);
  EXPECT_EQ(joiner.Wait(seconds(120)), 0) << joiner.Errors();
  EXPECT_EQ(host.Wait(seconds(120)), 0) << host.Errors();

  const auto hostSettled = BotEvents(host.Lines(), "settled");
  const auto joinSettled = BotEvents(joiner.Lines(), "settled");
  // Turns are paired by index. Without these two checks an empty match would pass the loop, and a
  // shorter joiner list would be read past its end.
  ASSERT_FALSE(hostSettled.empty());
  ASSERT_EQ(hostSettled.size(), joinSettled.size());
  for (std::size_t i = 0; i < hostSettled.size(); ++i) {
    SCOPED_TRACE("settled turn " + std::to_string(i));
    EXPECT_EQ(hostSettled[i]["board"], joinSettled[i]["board"]);
    // Each bot reports from its own seat, so what is local to the host must be the opponent to the
    // joiner.
    EXPECT_EQ(hostSettled[i]["local"], joinSettled[i]["opponent"]);
  }
  const auto hostEnds = BotEvents(host.Lines(), "end");
  const auto joinEnds = BotEvents(joiner.Lines(), "end");
  ASSERT_EQ(hostEnds.size(), 1u);
  ASSERT_EQ(joinEnds.size(), 1u);
  // The winner is told from each bot's own side too, so two equal values would mean both claim the
  // same result.
  EXPECT_NE(hostEnds[0]["winner"], joinEnds[0]["winner"]);
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSocketBots,
                         ::testing::Values(LinkCase{"WebSocketHostsEnetJoins", true, false},
                                           LinkCase{"EnetHostsWebSocketJoins", false, true},
                                           LinkCase{"BothOverWebSocket", true, true}),
                         [](const auto& param) { return std::string(param.param.Name); });

struct AddressCase {
  const char* Name;
  const char* Address;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.Name; }

class WebSocketBotAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebSocketBotAddress, ABadAddressIsAUsageError) {
  BotProcess bot({"--ws", GetParam().Address, "--host"});
  // Status 2 stands apart from 0 for a finished match and 1 for a server that cannot be reached.
  EXPECT_EQ(bot.Wait(seconds(5)), 2);
  EXPECT_NE(bot.Errors().find("--ws wants HOST:PORT or ws://HOST:PORT/ws"), std::string::npos) << bot.Errors();
}

// The last case has a port, but 70000 is above 65535, the highest there is.
INSTANTIATE_TEST_SUITE_P(Cases, WebSocketBotAddress,
                         ::testing::Values(AddressCase{"NoPort", "localhost"}, AddressCase{"UrlWithoutPort", "ws://localhost/ws"},
                                           AddressCase{"OtherPath", "ws://localhost:8080/game"},
                                           AddressCase{"PortOutOfRange", "localhost:70000"}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(WebSocketBotUnreachable, ANoServerEndsWithTheUnreachableStatus) {
  // A port nobody listens on: the WebSocket link fails like the ENet one.
  ServerProcess server(MARBLETON_SERVER_BIN, {"--ws-port", "0", "--ws-bind", "127.0.0.1"}, "info");
  ASSERT_TRUE(server.Running());
  // Starting and stopping a server yields a port that was just in use and now has no listener. The
  // address is built before Stop, while the port is known.
  const std::string address = "127.0.0.1:" + std::to_string(server.WsPort());
  server.Stop();
  BotProcess bot({"--ws", address, "--host"});
  EXPECT_EQ(bot.Wait(seconds(30)), 1) << bot.Errors();
}

}  // namespace
}  // namespace testing
}  // namespace mb
