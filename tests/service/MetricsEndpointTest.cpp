// The metrics endpoint counts what the room logic did, exactly: players and rooms now, calls
// relayed, and each refusal under its reason, after a scripted run of real clients.

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "MetricsPage.h"
#include "RunProgram.h"
#include "TestClient.h"
#include "TestServer.h"

namespace mb {
namespace testing {
namespace {

// Each test gets a server process of its own, so counts left by another test cannot disturb the
// exact figures expected here.
class MetricsEndpoint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running()) << server.Log();
    // The options ask for metrics port 0, which lets the system pick a free one, so the real port
    // has to be read from the log. A result of 0 means no such line was found, and the failed
    // assertion then keeps the test body from running.
    metricsPort = MetricsPort(server.Log());
    ASSERT_NE(metricsPort, 0) << server.Log();
  }

  // Fetches the page afresh on each call. The checks are EXPECTs because ASSERT needs a function
  // returning void, so a bad page is reported and its figures are still returned.
  std::map<std::string, double> Scrape() {
    const Page page = Get(metricsPort, "GET", "/metrics");
    EXPECT_EQ(page.Status, 200);
    EXPECT_EQ(page.ContentType, "text/plain; version=0.0.4; charset=utf-8");
    return Figures(page.Body);
  }

  TestServer server{{"--threads", "1", "--metrics-address", "127.0.0.1:0"}};
  std::uint16_t metricsPort = 0;
};

TEST_F(MetricsEndpoint, CountsAScriptedRunExactly) {
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea"), carl(server.Port(), "Carl");
  const std::vector<TestClient*> all = {&anna, &bea, &carl};
  ASSERT_TRUE(ConnectAll(all));
  ASSERT_TRUE(anna->CreateRoom("counted", RoomOptions{}));
  ASSERT_TRUE(Pump(all, [&] { return anna->InRoom(); }));
  ASSERT_TRUE(bea->JoinRoom("counted"));
  // Anna must have seen Bea arrive before front() is taken from her list below.
  ASSERT_TRUE(Pump(all, [&] { return bea->InRoom() && anna->OtherPlayers().size() == 1; }));

  // Ten calls find a target: 5 + 3 + 2. Bea records all ten, her own CallAll included, and Anna
  // records Bea's three. The metric counts calls and not deliveries, so 10 is expected rather than
  // 13.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(anna->CallOthers("UpdateSlotSelection", {std::int32_t{i}}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(bea->CallAll("UpdateTurnDone", {std::int32_t{i}}));
  const PlayerHandle beaHandle = anna->OtherPlayers().front();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(anna->CallPlayer("SendChat", beaHandle, {std::int32_t{i}}));
  ASSERT_TRUE(anna->SendCall("SendChat", CallTarget::Actor, 99, {std::int32_t{0}}));
  ASSERT_TRUE(carl->JoinRoom("nowhere"));
  ASSERT_TRUE(Pump(all, [&] { return carl.Saw("JoinRoomFailed:RoomNotFound"); }));
  ASSERT_TRUE(carl->CreateRoom("counted", RoomOptions{}));
  ASSERT_TRUE(Pump(all, [&] { return carl.Saw("CreateRoomFailed:RoomExists"); }));
  ASSERT_TRUE(carl->JoinRoom("counted"));
  // The figures are read only once the clients have seen the outcome of every call and refusal,
  // otherwise the scrape could catch the run halfway.
  ASSERT_TRUE(Pump(all, [&] {
    return carl.Saw("JoinRoomFailed:RoomFull") && bea.Calls.size() == 10 && anna.Calls.size() == 3 &&
           anna.Count("Failed:Call:UnknownActor") == 1;
  }));

  auto figures = Scrape();
  const std::map<std::string, double> wanted = {
      {"marbleton_connections", 3},
      {"marbleton_players", 3},
      {"marbleton_rooms", 1},
      {"marbleton_players_welcomed_total", 3},
      {"marbleton_rooms_created_total", 1},
      {"marbleton_calls_relayed_total", 10},  // the one to nobody is refused, not relayed
      {"marbleton_refusals_total{reason=\"unknown_actor\"}", 1},
      {"marbleton_refusals_total{reason=\"room_not_found\"}", 1},
      {"marbleton_refusals_total{reason=\"room_exists\"}", 1},
      {"marbleton_refusals_total{reason=\"room_full\"}", 1},
      {"marbleton_directory_enabled", 0},
  };
  // Refusal and closing reasons not listed above must stand at 0, so a refusal counted under a
  // second reason fails too. Other unlisted figures are ignored.
  for (const auto& [name, value] : figures) {
    const auto it = wanted.find(name);
    if (it != wanted.end()) {
      EXPECT_EQ(value, it->second) << name;
    } else if (name.rfind("marbleton_refusals_total", 0) == 0 || name.rfind("marbleton_closed_total", 0) == 0) {
      EXPECT_EQ(value, 0) << name;
    }
  }
  // The loop above visits only names found on the page, so a missing one has to be caught here.
  for (const auto& [name, value] : wanted) EXPECT_TRUE(figures.count(name)) << name << " is missing";

  // The last player out takes the room with it.
  anna->Disconnect();
  bea->Disconnect();
  // The server learns of the two departures a little later, so the page is scraped until only Carl
  // is left. The welcomed total stays at 3 because it never counts down.
  ASSERT_TRUE(Pump(all, [&] { return Scrape()["marbleton_players"] == 1; }));
  figures = Scrape();
  EXPECT_EQ(figures["marbleton_rooms"], 0);
  EXPECT_EQ(figures["marbleton_connections"], 1);
  EXPECT_EQ(figures["marbleton_players_welcomed_total"], 3);
}

TEST_F(MetricsEndpoint, ServesNothingButTheMetricsPage) {
  EXPECT_EQ(Get(metricsPort, "GET", "/").Status, 404);
  EXPECT_EQ(Get(metricsPort, "GET", "/metrics/../etc/passwd").Status, 404);
  EXPECT_EQ(Get(metricsPort, "POST", "/metrics").Status, 405);
  // HEAD answers with the status of a GET but carries no body.
  const Page head = Get(metricsPort, "HEAD", "/metrics");
  EXPECT_EQ(head.Status, 200);
  EXPECT_TRUE(head.Body.empty());
}

TEST(MetricsEndpointAddress, OneAlreadyTakenStopsTheServerWithStatusOne) {
  TestServer first({"--threads", "1", "--metrics-address", "127.0.0.1:0"});
  ASSERT_TRUE(first.Running());
  std::smatch m;
  const std::string log = first.Log();
  ASSERT_TRUE(std::regex_search(log, m, std::regex("event=metrics_listening address=(127\\.0\\.0\\.1:\\d+)")));
  // The game port is 0 so that the metrics address is the only one that collides. RunProgram waits
  // for the exit, so the second server has to give up by itself.
  const test::ProgramResult second = test::RunProgram(
      {MARBLETON_SERVER_BIN, "--port", "0", "--threads", "1", "--metrics-address", m[1].str()});
  EXPECT_EQ(second.Status, 1) << second.Output;
  EXPECT_NE(second.Output.find("event=metrics_bind_failed"), std::string::npos) << second.Output;
}

}  // namespace
}  // namespace testing
}  // namespace mb
