// The client against rogue servers on 127.0.0.1 that accept the connect and then stay silent
// at one step, or answer what cannot be read: every wait gives up at its deadline with a
// message naming what never came, and a Redirect that does not decode fails the join at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RoguePeer.h"
#include "net/EnetClientTransport.h"
#include "net/RoomClient.h"

namespace mb {
namespace testing {
namespace {

using wire::MessageKind;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kDeadlineMs = 300;

struct Reports : IMultiplayerListener {
  std::vector<std::string> Seen;
  std::string JoinFailure;
  void OnJoinRoomFailed(NetError code, const std::string& message) override {
    Seen.push_back(std::string("JoinRoomFailed:") + wire::ErrorCodeName(code));
    JoinFailure = message;
  }
  void OnDisconnected(DisconnectCause cause) override { Seen.push_back(std::string("Disconnected:") + DisconnectCauseName(cause)); }
};

class RogueServer : public ::testing::Test {
 protected:
  // A client of home that, like the game, joins the lobby once connected and then asks for
  // room "512".
  void Start(RoguePeer::Answer homeAnswer, std::uint32_t deadlineMs = kDeadlineMs) {
    home = std::make_unique<RoguePeer>(std::move(homeAnswer));
    ASSERT_TRUE(home->Running() && other.Running());
    client = std::make_unique<RoomClient>(std::make_unique<EnetClientTransport>(), "127.0.0.1", home->Port());
    client->SetReplyTimeoutMs(deadlineMs);
    client->SetListener(&reports);
    started = Clock::now();
    ASSERT_TRUE(client->Connect("MBT-test"));
  }

  // Services both rogues and the client until done() holds; false when the guard runs out
  // (a guard against a hang, well past every deadline, not a measurement).
  bool Pump(const std::function<bool()>& done) {
    const auto guard = Clock::now() + std::chrono::seconds(10);
    bool askedLobby = false;
    bool askedRoom = false;
    while (Clock::now() < guard) {
      home->Service();
      other.Service();
      client->Service();
      if (!askedLobby && client->State() == ClientState::ConnectedToMaster) askedLobby = client->JoinLobby("FriendsGame");
      if (!askedRoom && client->InLobby()) askedRoom = client->JoinRoom("512");
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  bool Saw(const std::string& report) const {
    return std::find(reports.Seen.begin(), reports.Seen.end(), report) != reports.Seen.end();
  }
  std::int64_t ElapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  }
  // The room on the other rogue, as a Redirect from home names it.
  std::vector<wire::Bytes> RedirectToOther() const {
    return {Encoded(wire::Redirect{static_cast<std::uint8_t>(MessageKind::JoinRoom), "512",
                                   "127.0.0.1:" + std::to_string(other.Port())})};
  }

  std::unique_ptr<RoguePeer> home;
  RoguePeer other;  // silent from the start
  Reports reports;
  std::unique_ptr<RoomClient> client;
  Clock::time_point started;
};

struct SilentCase {
  const char* name;
  SilentAt at;
  const char* missed;  // what the client says it gave up waiting for
};
void PrintTo(const SilentCase& c, std::ostream* out) { *out << c.name; }

class SilentStep : public RogueServer, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentStep, TheClientGivesUpAtTheDeadlineAndSaysWhatNeverCame) {
  Start(ServerSilentAt(GetParam().at));
  ASSERT_TRUE(Pump([&] { return client->State() == ClientState::Disconnected; }));
  EXPECT_EQ(reports.Seen, std::vector<std::string>{"Disconnected:NoReply"});
  EXPECT_EQ(client->LastDisconnectCause(), DisconnectCause::NoReply);
  EXPECT_NE(client->GaveUp().find(GetParam().missed), std::string::npos) << client->GaveUp();
  EXPECT_NE(client->GaveUp().find("within 300 ms"), std::string::npos) << client->GaveUp();
  EXPECT_GE(ElapsedMs(), kDeadlineMs) << "not before its deadline";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SilentStep,
    ::testing::Values(SilentCase{"NoWelcome", SilentAt::Hello, "no Welcome"},
                      SilentCase{"NoLobby", SilentAt::JoinLobby, "no LobbyJoined"},
                      SilentCase{"NoAnswerToTheJoin", SilentAt::JoinRoom, "no answer to JoinRoom"},
                      SilentCase{"PairedButNothingRelayed", SilentAt::FirstCall, "no call from the other player"}),
    [](const ::testing::TestParamInfo<SilentCase>& c) { return std::string(c.param.name); });

TEST_F(RogueServer, AMalformedRedirectFailsTheJoinAtOnce) {
  Start(ServerSilentAt(SilentAt::Never,
                       [this](int) {
                         wire::Bytes redirect = RedirectToOther().front();
                         redirect.resize(redirect.size() - 3);  // the address cut short
                         return std::vector<wire::Bytes>{redirect};
                       }),
        60000);  // a deadline far beyond the guard: only the refusal can end this
  ASSERT_TRUE(Pump([&] { return !reports.Seen.empty(); }));
  EXPECT_EQ(reports.Seen, std::vector<std::string>{"JoinRoomFailed:RoomNotFound"});
  EXPECT_NE(reports.JoinFailure.find("does not decode"), std::string::npos) << reports.JoinFailure;
  EXPECT_TRUE(client->InLobby()) << "still connected, in the lobby it was in";
  EXPECT_EQ(other.Connections(), 0);
}

TEST_F(RogueServer, ARedirectToASilentServerGoesHomeAtTheDeadline) {
  Start(ServerSilentAt(SilentAt::Never, [this](int) { return RedirectToOther(); }));
  ASSERT_TRUE(Pump([&] { return !reports.Seen.empty(); }));
  EXPECT_EQ(reports.Seen, std::vector<std::string>{"JoinRoomFailed:RoomUnreachable"});
  EXPECT_NE(reports.JoinFailure.find("did not answer in time"), std::string::npos) << reports.JoinFailure;
  EXPECT_GE(ElapsedMs(), kDeadlineMs);
  EXPECT_TRUE(client->InLobby()) << "back home, in its lobby";
  EXPECT_EQ(other.Connections(), 1);
  EXPECT_EQ(home->Connections(), 2);
}

TEST_F(RogueServer, WhenHomeFallsSilentOnTheWayBackTheJoinFailsAndTheConnectionIsGivenUp) {
  Start([this](int connection, std::uint8_t kind) {
    if (connection > 1) return std::vector<wire::Bytes>{};
    return ServerSilentAt(SilentAt::Never, [this](int) { return RedirectToOther(); })(connection, kind);
  });
  ASSERT_TRUE(Pump([&] { return client->State() == ClientState::Disconnected; }));
  EXPECT_EQ(reports.Seen, (std::vector<std::string>{"JoinRoomFailed:RoomUnreachable", "Disconnected:NoReply"}));
  EXPECT_NE(client->GaveUp().find("no Welcome from the home server"), std::string::npos) << client->GaveUp();
  EXPECT_GE(ElapsedMs(), 2 * kDeadlineMs) << "the room's server and home each had their deadline";
}

}  // namespace
}  // namespace testing
}  // namespace mb
