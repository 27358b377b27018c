// The web port against sockets that hold it without using it: one address keeps only so many
// connections, a request's headers have a deadline, refusals are counted and their log lines
// summed up, and players from other addresses load the page and play throughout.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "Loopback.h"
#include "TestClient.h"
#include "TestServer.h"
#include "WebSocketListener.h"
#include "WebSocketListenerLimits.h"
#include "net/beast/WebSocketClientTransport.h"
#include "support/TempFolder.h"

namespace mb {
namespace testing {
namespace {

using Clock = std::chrono::steady_clock;

// The attacker's address and a player's, both on this machine.
constexpr const char* kAttacker = "127.0.0.1";
constexpr const char* kNeighbour = "127.0.0.2";
constexpr const char* kIndex = "<!doctype html><title>Marbleton</title>";
constexpr const char* kPartialRequest = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";

std::string PageRequest() { return "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"; }

// A page folder holding the index alone.
class PageFolder {
 public:
  PageFolder() { std::ofstream(folder_.Path() / "index.html") << kIndex; }
  std::string Root() const { return folder_.Path().string(); }

 private:
  test::TempFolder folder_;
};

// The page, loaded from the given address: true when it came whole.
bool LoadsThePage(std::uint16_t port, const char* from) {
  Loopback link(port, from);
  if (!link.Connected() || !link.Write(PageRequest()) || !link.ReadUntilClosed()) return false;
  return StatusOf(link.Received) == 200 && BodyOf(link.Received) == kIndex;
}

std::unique_ptr<TestClient> WsClientFrom(const TestServer& server, const char* from, const std::string& nickname) {
  WebSocketTransportSettings settings;
  settings.LocalAddress = from;
  return std::make_unique<TestClient>(std::make_unique<WebSocketClientTransport>(settings), server.WsPort(), nickname);
}

// A WebSocket player from the address meets an ENet player in a room and they trade a call.
void PlaysAMatchFrom(const TestServer& server, const char* from) {
  auto anna = WsClientFrom(server, from, "Anna");
  TestClient bea(server.Port(), "Bea");
  ASSERT_TRUE(ConnectAll({anna.get(), &bea})) << ::testing::PrintToString(anna->Events);
  ASSERT_TRUE((*anna)->CreateRoom("neighbours", RoomOptions{}));
  ASSERT_TRUE(Pump({anna.get(), &bea}, [&] { return (*anna)->InRoom(); }));
  ASSERT_TRUE(bea->JoinRoom("neighbours"));
  ASSERT_TRUE(Pump({anna.get(), &bea}, [&] { return bea->InRoom() && (*anna)->OtherPlayers().size() == 1; }));
  ASSERT_TRUE((*anna)->CallOthers("UpdateSlotSelection", {std::int32_t{4}}));
  ASSERT_TRUE(bea->CallOthers("UpdateTurnDone", {std::int32_t{2}}));
  ASSERT_TRUE(Pump({anna.get(), &bea}, [&] { return anna->Calls.size() == 1 && bea.Calls.size() == 1; }));
}

// The server's metrics port, read off its log.
std::uint16_t MetricsPort(const TestServer& server) {
  std::smatch m;
  const std::string log = server.Log();
  if (!std::regex_search(log, m, std::regex("event=metrics_listening address=127\\.0\\.0\\.1:(\\d+)"))) return 0;
  return static_cast<std::uint16_t>(std::stoi(m[1]));
}

// One figure of the metrics page, or -1 when it is not there.
double Figure(const TestServer& server, const std::string& name) {
  Loopback link(MetricsPort(server));
  if (!link.Write("GET /metrics HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n") || !link.ReadUntilClosed()) return -1;
  std::istringstream lines(BodyOf(link.Received));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name + " ", 0) == 0) return std::stod(line.substr(name.size() + 1));
  }
  return -1;
}

std::string WebRefusals(const char* reason) {
  return std::string("marbleton_web_refusals_total{reason=\"") + reason + "\"}";
}

// Which addresses share one count: those of one machine, whichever way they are written.
struct HolderCase {
  const char* Name;
  const char* First;
  const char* Second;
  bool Shared;
};

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.Name; }

class AddressHolders : public ::testing::TestWithParam<HolderCase> {};

TEST_P(AddressHolders, CountTogetherOnlyWhenOneMachineHoldsBoth) {
  AddressCounts counts(1);
  const auto first = counts.Take(boost::asio::ip::make_address(GetParam().First));
  ASSERT_TRUE(first);
  EXPECT_EQ(!counts.Take(boost::asio::ip::make_address(GetParam().Second)), GetParam().Shared);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressHolders,
    ::testing::Values(HolderCase{"SameIpv4", "203.0.113.7", "203.0.113.7", true},
                      HolderCase{"NeighbourIpv4", "203.0.113.7", "203.0.113.8", false},
                      HolderCase{"Ipv4WrittenAsIpv6", "203.0.113.7", "::ffff:203.0.113.7", true},
                      HolderCase{"OneIpv6Slash64", "2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:ffff", true},
                      HolderCase{"NeighbourIpv6Slash64", "2001:db8:1:2::1", "2001:db8:1:3::1", false}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(AddressCounts, APlaceGivenBackIsFreeAndZeroMeansNoCap) {
  const auto address = boost::asio::ip::make_address("203.0.113.7");
  AddressCounts capped(2);
  auto a = capped.Take(address);
  {
    auto b = capped.Take(address);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(capped.Take(address));
  }
  EXPECT_TRUE(capped.Take(address));
  AddressCounts open(0);
  std::vector<AddressSlot> slots;
  for (int i = 0; i < 1000; ++i) {
    auto slot = open.Take(address);
    ASSERT_TRUE(slot);
    slots.push_back(std::move(*slot));
  }
}

TEST(WebPortSlowloris, PlayersOfOtherAddressesStillGetThePageAndPlay) {
  PageFolder page;
  // A small user cap keeps the port's own limit on open connections within a test's reach:
  // without a cap per address, these idle sockets alone would fill it.
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1", "--web-root", page.Root(), "--max-ccu", "8"});
  ASSERT_TRUE(server.Running() && server.WsPort() != 0) << server.Log();
  std::vector<std::unique_ptr<Loopback>> idle;
  for (int i = 0; i < 300; ++i) {
    idle.push_back(std::make_unique<Loopback>(server.WsPort(), kAttacker));
    ASSERT_TRUE(idle.back()->Connected());
    // Half say nothing, half start a request they never finish.
    if (i % 2 == 1) {
      ASSERT_TRUE(idle.back()->Write(kPartialRequest));
    }
  }
  // The attacker is held to its cap: every socket past it is closed without a word.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  int held = 0;
  for (auto& link : idle) {
    if (!link->ClosedByServer()) ++held;
  }
  EXPECT_EQ(held, kDefaultMaxPerAddress);
  EXPECT_TRUE(LoadsThePage(server.WsPort(), kNeighbour)) << server.Log().substr(0, 4000);
  PlaysAMatchFrom(server, kNeighbour);
}

// The cap is a setting like the others: given on the command line or in the settings file.
struct CapCase {
  const char* Name;
  const char* File;  // the settings file, when not empty
  std::vector<std::string> Flags;
};

void PrintTo(const CapCase& c, std::ostream* out) { *out << c.Name; }

class WebPortCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(WebPortCap, ClosesAnAddressesConnectionsPastItAndServesTheOthers) {
  test::TempFolder folder;
  std::vector<std::string> args = {"--ws-port", "0", "--ws-bind", "127.0.0.1", "--metrics-address", "127.0.0.1:0"};
  if (*GetParam().File) {
    const std::string path = (folder.Path() / "marbleton-server.conf").string();
    std::ofstream(path) << GetParam().File;
    args.insert(args.end(), {"--config", path});
  }
  args.insert(args.end(), GetParam().Flags.begin(), GetParam().Flags.end());
  TestServer server(args);
  ASSERT_TRUE(server.Running() && server.WsPort() != 0) << server.Log();
  EXPECT_NE(server.Log().find("max_per_address=4"), std::string::npos) << server.Log();

  std::vector<std::unique_ptr<Loopback>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<Loopback>(server.WsPort(), kAttacker));
    ASSERT_TRUE(held.back()->Write(kPartialRequest));
  }
  Loopback fifth(server.WsPort(), kAttacker);
  ASSERT_TRUE(fifth.Connected());
  EXPECT_TRUE(fifth.ReadUntilClosed());
  EXPECT_EQ(fifth.Received, "");
  for (auto& link : held) EXPECT_FALSE(link->ClosedByServer());

  // Another address is served all the while (no web root here: a 404 is an answer).
  Loopback neighbour(server.WsPort(), kNeighbour);
  ASSERT_TRUE(neighbour.Write(PageRequest()));
  ASSERT_TRUE(neighbour.ReadUntilClosed());
  EXPECT_EQ(StatusOf(neighbour.Received), 404) << neighbour.Received;

  // A place given back is free again.
  held.pop_back();
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  bool served = false;
  int refusedAgain = 0;  // while the server has not yet seen the socket go
  while (!served && Clock::now() < deadline) {
    Loopback again(server.WsPort(), kAttacker);
    served = again.Write(PageRequest()) && again.ReadUntilClosed() && StatusOf(again.Received) == 404;
    if (!served) ++refusedAgain;
  }
  EXPECT_TRUE(served);
  EXPECT_EQ(Figure(server, WebRefusals("too_many_from_address")), 1 + refusedAgain) << server.Log();
  EXPECT_EQ(Figure(server, WebRefusals("too_many_connections")), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WebPortCap,
                         ::testing::Values(CapCase{"Flag", "", {"--ws-max-per-address", "4"}},
                                           CapCase{"SettingsFile", "ws-max-per-address = 4\n", {}},
                                           CapCase{"FlagOverridesFile", "ws-max-per-address = 2\n",
                                                   {"--ws-max-per-address", "4"}}),
                         [](const auto& param) { return std::string(param.param.Name); });

// What a socket does after it connects, and whether the header deadline ends it.
struct DeadlineCase {
  const char* Name;
  const char* First;   // written at once
  const char* Drip;    // then one byte of it every 200 ms, when not empty
};

void PrintTo(const DeadlineCase& c, std::ostream* out) { *out << c.Name; }

class HeaderDeadline : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(HeaderDeadline, ClosesASocketWhoseHeadersDoNotComeWithinFiveSeconds) {
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1", "--metrics-address", "127.0.0.1:0"});
  ASSERT_TRUE(server.Running() && server.WsPort() != 0) << server.Log();
  Loopback link(server.WsPort());
  ASSERT_TRUE(link.Write(GetParam().First));
  const auto start = Clock::now();
  std::string drip = GetParam().Drip;
  std::size_t dripped = 0;
  while (!link.ClosedByServer() && Clock::now() - start < std::chrono::seconds(8)) {
    if (dripped < drip.size()) link.Write(drip.substr(dripped++, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Five seconds from the moment the connection waits for a request, give or take the
  // polling above; the wait for the next request on a kept-alive connection counts the same.
  EXPECT_TRUE(link.ClosedByServer()) << "still open after " << seconds << " s";
  EXPECT_GT(seconds, 4.0);
  EXPECT_LT(seconds, 7.0);
  EXPECT_EQ(Figure(server, WebRefusals("header_deadline")), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderDeadline,
    ::testing::Values(DeadlineCase{"SilentSocket", "", ""},
                      DeadlineCase{"TricklingHeaders", "GET / HTTP/1.1\r\n",
                                   "Host: 127.0.0.1\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"},
                      DeadlineCase{"IdleAfterAnAnswer", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", ""}),
    [](const auto& param) { return std::string(param.param.Name); });

// Lines of the event "refused" in a log, and the connections they count in all.
struct RefusedLines {
  int Lines = 0;
  long Counted = 0;
};

RefusedLines ReadRefused(const std::string& log) {
  RefusedLines found;
  std::istringstream lines(log);
  const std::regex count(" count=(\\d+)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (line.find(" event=refused ") == std::string::npos || !std::regex_search(line, m, count)) continue;
    ++found.Lines;
    found.Counted += std::stol(m[1]);
  }
  return found;
}

TEST(WebPortRefusalLog, SaysAtMostOnceASecondHowManyWereRefused) {
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1"});
  ASSERT_TRUE(server.Running() && server.WsPort() != 0) << server.Log();
  std::vector<std::unique_ptr<Loopback>> holders;
  for (int i = 0; i < kDefaultMaxPerAddress; ++i) {
    holders.push_back(std::make_unique<Loopback>(server.WsPort(), kAttacker));
    ASSERT_TRUE(holders.back()->Write(kPartialRequest));
  }
  constexpr int kRefused = 200;
  const auto start = Clock::now();
  for (int i = 0; i < kRefused; ++i) {
    Loopback refused(server.WsPort(), kAttacker);
    ASSERT_TRUE(refused.ReadUntilClosed());
  }
  // The last second's count is written when that second is over.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (ReadRefused(server.Log()).Counted < kRefused && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const RefusedLines found = ReadRefused(server.Log());
  EXPECT_EQ(found.Counted, kRefused) << server.Log().substr(0, 4000);
  EXPECT_LE(found.Lines, static_cast<int>(seconds) + 2) << found.Lines << " lines in " << seconds << " s";
  EXPECT_NE(server.Log().find("too_many_from_address="), std::string::npos);
}

}  // namespace
}  // namespace testing
}  // namespace mb
