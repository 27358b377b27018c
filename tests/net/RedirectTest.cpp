// The client following a Redirect: it leaves its server, joins the room on the one named, and
// the game hears one join that succeeded or failed; a server that cannot be reached sends it
// home, and a redirect it cannot follow fails the join where it stands.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScriptedTransport.h"
#include "net/RoomClient.h"

namespace mb {
namespace testing {
namespace {

// Plays every server the client reaches: connects succeed unless the address is unreachable,
// and the test answers each request the client sends.
class HopTransport : public ScriptedTransport {
 public:
  std::vector<std::string> Connects;  // host:port, in order
  std::vector<std::uint8_t> SentKinds;
  std::set<std::string> Unreachable;

  bool Connect(const std::string& host, std::uint16_t port, std::uint32_t) override {
    Connects.push_back(host + ":" + std::to_string(port));
    pending_ = Unreachable.count(Connects.back()) ? Pending::Fail : Pending::Link;
    return true;
  }
  void Disconnect() override { dropping_ = linked_; }
  bool Send(const std::uint8_t* data, std::size_t size) override {
    if (!linked_ || size == 0) return false;
    SentKinds.push_back(data[0]);
    return true;
  }
  void Poll(ITransportHandler& handler) override {
    if (dropping_) {
      dropping_ = linked_ = false;
      Incoming.clear();
      handler.OnTransportDisconnected(0, true);
      return;
    }
    const Pending pending = pending_;
    pending_ = Pending::None;
    if (pending == Pending::Link) {
      linked_ = true;
      handler.OnTransportConnected();
    } else if (pending == Pending::Fail) {
      handler.OnTransportDisconnected(0, false);
      return;
    }
    if (linked_) DeliverIncoming(handler);
  }

 private:
  enum class Pending { None, Link, Fail } pending_ = Pending::None;
  bool linked_ = false;
  bool dropping_ = false;
};

struct Reports : IMultiplayerListener {
  std::vector<std::string> Seen;
  void OnConnectedToMaster() override { Seen.push_back("ConnectedToMaster"); }
  void OnJoinedLobby() override { Seen.push_back("JoinedLobby"); }
  void OnJoinedRoom() override { Seen.push_back("JoinedRoom"); }
  void OnJoinRoomFailed(NetError code, const std::string&) override {
    Seen.push_back(std::string("JoinRoomFailed:") + wire::ErrorCodeName(code));
  }
  void OnDisconnected(DisconnectCause cause) override { Seen.push_back(std::string("Disconnected:") + DisconnectCauseName(cause)); }
};

template <class Message>
wire::Bytes Encoded(const Message& m) {
  wire::Bytes out;
  wire::Encode(out, m);
  return out;
}

std::uint8_t Kind(wire::MessageKind kind) { return static_cast<std::uint8_t>(kind); }

class Redirected : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<HopTransport>();
    hop = owned.get();
    client = std::make_unique<RoomClient>(std::move(owned), "10.0.0.1", 7777);
    client->SetListener(&reports);
    ASSERT_TRUE(client->Connect("MBT-test"));
    Answer();
    client->JoinLobby("FriendsGame");
    Answer();
    ASSERT_TRUE(client->InLobby());
    reports.Seen.clear();
  }

  // Services the client and answers each request it sent as a server would, until it is quiet.
  // roomHere holds the room; onwardFrom answers a join with a redirect to a third server.
  void Answer(const std::string& roomHere = "", const std::string& onwardFrom = "") {
    for (int round = 0; round < 20; ++round) {
      client->Service();
      const std::vector<std::uint8_t> sent = std::move(hop->SentKinds);
      hop->SentKinds.clear();
      for (std::uint8_t kind : sent) {
        if (kind == Kind(wire::MessageKind::Hello)) hop->Incoming.push_back(Encoded(wire::Welcome{1, 4096, 256, 256, 32, 500, 4000}));
        if (kind == Kind(wire::MessageKind::JoinLobby)) hop->Incoming.push_back(Encoded(wire::LobbyJoined{"FriendsGame", 0}));
        if (kind == Kind(wire::MessageKind::JoinRoom)) {
          if (hop->Connects.back() == roomHere) {
            hop->Incoming.push_back(Encoded(wire::RoomJoined{false, "512", 2, true, true, 2, 1, {{1, "Ann"}, {2, "Ben"}}}));
          } else if (hop->Connects.back() == onwardFrom) {
            hop->Incoming.push_back(Encoded(wire::Redirect{kind, "512", "10.0.0.3:7779"}));
          } else {
            hop->Incoming.push_back(Encoded(wire::OperationFailed{kind, wire::ErrorCode::RoomNotFound, "no room"}));
          }
        }
      }
    }
  }

  // The request is answered by the Redirect alone.
  void RedirectedFrom(bool quickMatch, const std::string& address) {
    ASSERT_TRUE(quickMatch ? client->QuickMatch(true) : client->JoinRoom("512"));
    hop->SentKinds.clear();
    const auto kind = quickMatch ? wire::MessageKind::QuickMatch : wire::MessageKind::JoinRoom;
    hop->Incoming.push_back(Encoded(wire::Redirect{Kind(kind), "512", address}));
  }

  Reports reports;
  HopTransport* hop = nullptr;
  std::unique_ptr<RoomClient> client;
};

TEST_F(Redirected, AJoinFollowsTheRedirectAndTheGameHearsOneJoin) {
  RedirectedFrom(false, "10.0.0.2:7778");
  Answer("10.0.0.2:7778");
  EXPECT_EQ(hop->Connects, (std::vector<std::string>{"10.0.0.1:7777", "10.0.0.2:7778"}));
  EXPECT_EQ(reports.Seen, std::vector<std::string>{"JoinedRoom"});
  EXPECT_TRUE(client->InRoom());
  EXPECT_EQ(client->OtherPlayers().size(), 1u);
}

TEST_F(Redirected, AQuickMatchPartnerIsSentToTheRoomTheSameWay) {
  RedirectedFrom(true, "10.0.0.2:7778");
  Answer("10.0.0.2:7778");
  EXPECT_EQ(reports.Seen, std::vector<std::string>{"JoinedRoom"});
}

TEST_F(Redirected, AnUnreachableServerSendsTheClientHomeWithOneFailedJoin) {
  hop->Unreachable.insert("10.0.0.2:7778");
  RedirectedFrom(false, "10.0.0.2:7778");
  Answer();
  EXPECT_EQ(hop->Connects, (std::vector<std::string>{"10.0.0.1:7777", "10.0.0.2:7778", "10.0.0.1:7777"}));
  EXPECT_EQ(reports.Seen, std::vector<std::string>{"JoinRoomFailed:RoomUnreachable"}) << "not a wrong code";
  EXPECT_TRUE(client->InLobby()) << "back in the lobby it came from";
}

TEST_F(Redirected, WithHomeGoneTooTheJoinFailsAndThenTheConnectionIsLost) {
  hop->Unreachable = {"10.0.0.2:7778", "10.0.0.1:7777"};
  RedirectedFrom(false, "10.0.0.2:7778");
  Answer();
  EXPECT_EQ(reports.Seen, (std::vector<std::string>{"JoinRoomFailed:RoomUnreachable", "Disconnected:ConnectFailed"}));
}

// Redirects the client does not follow: the join fails where it stands, still connected.
struct Unfollowed {
  const char* Name;
  std::string Address;
  bool Twice;
};
void PrintTo(const Unfollowed& c, std::ostream* out) { *out << c.Name; }

class NotFollowed : public Redirected, public ::testing::WithParamInterface<Unfollowed> {};

TEST_P(NotFollowed, TheJoinFailsAndTheClientStaysWhereItIs) {
  RedirectedFrom(false, GetParam().Address);
  // Twice: the server it was sent to sends it on again.
  Answer("", GetParam().Twice ? GetParam().Address : "");
  EXPECT_EQ(reports.Seen, std::vector<std::string>{"JoinRoomFailed:RoomNotFound"});
  EXPECT_TRUE(client->InLobby());
  EXPECT_LE(hop->Connects.size(), 2u) << "never a third server";
}

INSTANTIATE_TEST_SUITE_P(Redirects, NotFollowed,
                         ::testing::Values(Unfollowed{"NoPort", "10.0.0.2", false},
                                           Unfollowed{"PortOutOfRange", "10.0.0.2:70000", false},
                                           Unfollowed{"Empty", "", false},
                                           Unfollowed{"OnwardFromTheSecondServer", "10.0.0.2:7778", true}),
                         [](const auto& c) { return std::string(c.param.Name); });

}  // namespace
}  // namespace testing
}  // namespace mb
