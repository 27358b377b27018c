// Valid requests at the edge of the server's limits never lock anyone out, and every close
// comes after the replies that explain it: long room lists, full rooms of long nicknames,
// requests before the hello, and the closes for broken messages and for flooding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "RawPeer.h"
#include "TestClient.h"
#include "TestServer.h"

namespace mb {
namespace testing {
namespace {

constexpr std::size_t kLongest = 256;  // the server's default string limit

// A name of exactly the longest allowed length, unique by its number.
std::string LongName(char fill, int number) {
  // The number goes first so that resize fills only the tail: 7 gives "7-" and 254 fill
  // characters. The lobby test reads it back with stoi, which stops at the dash.
  std::string name = std::to_string(number) + "-";
  name.resize(kLongest, fill);
  return name;
}

// Owned keeps the clients alive; All holds the same ones in the same order, in the form Pump
// takes. The tests use a client's index as its number.
struct Crowd {
  std::vector<std::unique_ptr<TestClient>> Owned;
  std::vector<TestClient*> All;

  // Each client has its own allocation, so the returned reference and the pointers in All stay
  // valid when Owned grows.
  TestClient& Add(std::uint16_t port, const std::string& nickname) {
    Owned.push_back(std::make_unique<TestClient>(port, nickname));
    All.push_back(Owned.back().get());
    return *Owned.back();
  }
  bool NoneDisconnected() const {
    return std::none_of(All.begin(), All.end(), [](TestClient* c) { return c->Client().State() == ClientState::Disconnected; });
  }
};

// Makes count rooms with the longest names in "FriendsGame", one owner each.
void FillLobby(Crowd& crowd, std::uint16_t port, int count) {
  // The crowd may already hold other clients, such as one watching the lobby. The waits therefore
  // look at the owners only, but pump everyone so the earlier clients keep reading.
  std::vector<TestClient*> owners;
  for (int i = 0; i < count; ++i) owners.push_back(&crowd.Add(port, "owner" + std::to_string(i)));
  ASSERT_TRUE(ConnectAll(owners));
  for (int i = 0; i < count; ++i) ASSERT_TRUE((*owners[i])->JoinLobby("FriendsGame"));
  ASSERT_TRUE(Pump(crowd.All, [&] { return std::all_of(owners.begin(), owners.end(), [](TestClient* c) { return c->Client().InLobby(); }); }));
  for (int i = 0; i < count; ++i) ASSERT_TRUE((*owners[i])->CreateRoom(LongName('r', i), RoomOptions{}));
  ASSERT_TRUE(Pump(crowd.All, [&] { return std::all_of(owners.begin(), owners.end(), [](TestClient* c) { return c->Client().InRoom(); }); }));
}

// The early client is in the lobby before any room exists and sees the list grow; the late one
// joins when all 63 rooms stand. Both must end with the whole list.
void LongRoomListReachesEveryMember(std::uint16_t port) {
  Crowd crowd;
  TestClient& early = crowd.Add(port, "early");
  ASSERT_TRUE(ConnectAll({&early}));
  ASSERT_TRUE(early->JoinLobby("FriendsGame"));
  ASSERT_TRUE(Pump(crowd.All, [&] { return early->InLobby(); }));
  // 63 long names make more than 16 KiB of room list.
  FillLobby(crowd, port, 63);
  ASSERT_TRUE(Pump(crowd.All, [&] { return early->RoomList().size() == 63; })) << early->RoomList().size();
  TestClient& late = crowd.Add(port, "late");
  ASSERT_TRUE(ConnectAll({&late}));
  ASSERT_TRUE(late->JoinLobby("FriendsGame"));
  ASSERT_TRUE(Pump(crowd.All, [&] { return late->RoomList().size() == 63; })) << late->RoomList().size();
  EXPECT_TRUE(crowd.NoneDisconnected());
}

void FullRoomOfLongNicknames(std::uint16_t port) {
  Crowd crowd;
  for (int i = 0; i < 64; ++i) crowd.Add(port, LongName('n', i));
  ASSERT_TRUE(ConnectAll(crowd.All));
  ASSERT_TRUE((*crowd.All[0])->CreateRoom("big", RoomOptions{64, true, true}));
  // The creator must be inside before the others ask to join: the room then exists, and client 0
  // is its master, as checked below.
  ASSERT_TRUE(Pump(crowd.All, [&] { return (*crowd.All[0])->InRoom(); }));
  for (int i = 1; i < 64; ++i) ASSERT_TRUE((*crowd.All[i])->JoinRoom("big"));
  // PlayerList counts the client itself, so each of the 64 must list all 64 players.
  ASSERT_TRUE(Pump(crowd.All, [&] {
    return std::all_of(crowd.All.begin(), crowd.All.end(), [](TestClient* c) { return c->Client().PlayerList().size() == 64; });
  }));
  TestClient& last = *crowd.All.back();
  EXPECT_EQ(last->LocalPlayer().NickName, LongName('n', 63));
  EXPECT_EQ(last->MasterClient().NickName, LongName('n', 0));
  EXPECT_TRUE(crowd.NoneDisconnected());
}

void LobbyListsABoundedNumberAndRefills(std::uint16_t port) {
  // With a 16 KiB backlog a lobby lists 31 rooms of the longest names.
  Crowd crowd;
  FillLobby(crowd, port, 40);
  TestClient& watcher = crowd.Add(port, "watcher");
  ASSERT_TRUE(ConnectAll({&watcher}));
  ASSERT_TRUE(watcher->JoinLobby("FriendsGame"));
  ASSERT_TRUE(Pump(crowd.All, [&] { return watcher->RoomList().size() == 31; }));
  // Of the 40 rooms nine stay unlisted. Pumping on after the count reaches 31 gives a wrongly sent
  // 32nd the time to show up.
  PumpFor(crowd.All, 100);
  EXPECT_EQ(watcher->RoomList().size(), 31u);
  // The oldest room goes; the oldest waiting one takes its place at the end.
  const std::vector<RoomInfo> before = watcher->RoomList();
  // A name like "12-rrr" gives 12, which also indexes All because the crowd was empty before
  // FillLobby. Reading it from the list avoids assuming that room 0 was created first.
  const int oldest = std::stoi(before.front().Name);
  ASSERT_TRUE((*crowd.All[static_cast<std::size_t>(oldest)])->LeaveRoom());
  ASSERT_TRUE(Pump(crowd.All, [&] { return watcher->RoomList().front().Name == before[1].Name; }));
  // The new last room must be one of the nine missing from the old list. It gets its own wait
  // since the removal and the refill need not arrive together.
  ASSERT_TRUE(Pump(crowd.All, [&] {
    const std::string& last = watcher->RoomList().back().Name;
    return std::none_of(before.begin(), before.end(), [&](const RoomInfo& r) { return r.Name == last; });
  }));
  EXPECT_EQ(watcher->RoomList().size(), 31u);
  EXPECT_TRUE(crowd.NoneDisconnected());
}

// Connects a raw peer, says hello when asked to, and services it with nobody else.
void ConnectRaw(RawPeer& peer, std::uint16_t port, bool hello) {
  ASSERT_TRUE(peer.Link.Connect("127.0.0.1", port, wire::GameVersionHash(kVersion, std::strlen(kVersion))));
  // With no clients to pump, the raw peer is serviced through the extra callback, which runs
  // before the condition is checked. Accepting Disconnected too ends the wait at once on a
  // refusal, not at the timeout.
  ASSERT_TRUE(Pump({}, [&] { return peer.Connected || peer.Disconnected; }, [&] { peer.Service(); }));
  if (!hello) return;
  wire::Bytes m;
  wire::Encode(m, wire::Hello{wire::kProtocolVersion, kVersion, "raw"});
  peer.Send(m);
  ASSERT_TRUE(Pump({}, [&] { return peer.Welcomed || peer.Disconnected; }, [&] { peer.Service(); }));
}

void RequestsBeforeHelloAreNoStrikes(std::uint16_t port) {
  RawPeer peer;
  ConnectRaw(peer, port, false);
  wire::Bytes join;
  wire::Encode(join, wire::JoinLobby{"FriendsGame", 0});
  // Thirty is well above the 11 broken messages that get a peer closed in
  // StrikesOutHearsEveryRefusal, so counting these early requests as strikes would end the link
  // before the hello.
  for (int i = 0; i < 30; ++i) peer.Send(join);
  ASSERT_TRUE(Pump({}, [&] { return peer.Replies.size() == 30 || peer.Disconnected; }, [&] { peer.Service(); }));
  ASSERT_FALSE(peer.Disconnected);
  EXPECT_EQ(peer.Replies.back(), "JoinLobby:NotReady");
  wire::Bytes hello;
  wire::Encode(hello, wire::Hello{wire::kProtocolVersion, kVersion, "raw"});
  peer.Send(hello);
  ASSERT_TRUE(Pump({}, [&] { return peer.Welcomed || peer.Disconnected; }, [&] { peer.Service(); }));
  EXPECT_FALSE(peer.Disconnected);
}

void StrikesOutHearsEveryRefusal(std::uint16_t port) {
  RawPeer peer;
  ConnectRaw(peer, port, true);
  for (int i = 0; i < 11; ++i) peer.Send(wire::Bytes{0x55});
  ASSERT_TRUE(Pump({}, [&] { return peer.Disconnected; }, [&] { peer.Service(); }));
  EXPECT_EQ(peer.DisconnectReason, static_cast<std::uint32_t>(wire::DisconnectReason::Malformed));
  // One refusal for each message sent, including the one that led to the close.
  ASSERT_EQ(peer.Replies.size(), 11u);
  EXPECT_EQ(peer.Replies.back(), "Unknown:Malformed");
}

void FloodHearsTheRateNoticeBeforeTheClose(std::uint16_t port) {
  RawPeer peer;
  ConnectRaw(peer, port, true);
  wire::Bytes nick;
  wire::Encode(nick, wire::SetNickname{"again"});
  // A thousand messages in one go far exceed the burst of 200 this case sets. A single notice is
  // expected, not one for each refused message.
  for (int i = 0; i < 1000; ++i) peer.Send(nick);
  ASSERT_TRUE(Pump({}, [&] { return peer.Disconnected; }, [&] { peer.Service(); }));
  EXPECT_EQ(peer.DisconnectReason, static_cast<std::uint32_t>(wire::DisconnectReason::RateLimited));
  ASSERT_EQ(peer.Replies.size(), 1u);
  EXPECT_EQ(peer.Replies.front(), "Unknown:RateLimited");
}

struct LimitCase {
  const char* Name;
  std::vector<std::string> ServerArgs;
  void (*Run)(std::uint16_t port);
};

// CTest and failures show the case's name, not its bytes.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.Name; }

std::string CaseName(const ::testing::TestParamInfo<LimitCase>& param) { return param.param.Name; }

class ServerLimits : public ::testing::TestWithParam<LimitCase> {};

// The body's clients are destroyed when Run returns, before the TestServer destructor stops the
// server and checks its exit status and log.
TEST_P(ServerLimits, NoValidRequestLocksAnyoneOutAndClosesExplainThemselves) {
  TestServer server(GetParam().ServerArgs);
  ASSERT_TRUE(server.Running()) << server.Log();
  GetParam().Run(server.Port());
}

// The small backlog belongs to the lobby case alone: LongRoomListReachesEveryMember expects all 63
// rooms to be listed, so it runs with the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerLimits,
    ::testing::Values(LimitCase{"LongRoomListReachesEveryMember", {}, &LongRoomListReachesEveryMember},
                      LimitCase{"FullRoomOfLongNicknames", {}, &FullRoomOfLongNicknames},
                      LimitCase{"LobbyListsABoundedNumberAndRefills", {"--max-pending-bytes", "16384"},
                                &LobbyListsABoundedNumberAndRefills},
                      LimitCase{"RequestsBeforeHelloAreNoStrikes", {}, &RequestsBeforeHelloAreNoStrikes},
                      LimitCase{"StrikesOutHearsEveryRefusal", {}, &StrikesOutHearsEveryRefusal},
                      LimitCase{"FloodHearsTheRateNoticeBeforeTheClose", {"--max-msg-rate", "100", "--msg-burst", "200"},
                                &FloodHearsTheRateNoticeBeforeTheClose}),
    CaseName);

}  // namespace
}  // namespace testing
}  // namespace mb
