// WebSocket players in the real server: they share rooms with ENet players, count against the
// same user cap, and meet the same rate limit and strikes; broken or oversized frames close
// only their own connection.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Loopback.h"
#include "RawPeer.h"
#include "TestClient.h"
#include "TestServer.h"
#include "net/WebSocketCarriage.h"
#include "net/beast/WebSocketClientTransport.h"

namespace mb {
namespace testing {
namespace {

using WsRawPeer = BasicRawPeer<WebSocketClientTransport>;

// The client takes ownership of the transport. Nothing connects yet: that waits for ConnectAll or
// an explicit Connect.
std::unique_ptr<TestClient> WsClient(const TestServer& server, const std::string& nickname) {
  return std::make_unique<TestClient>(std::make_unique<WebSocketClientTransport>(), server.WsPort(), nickname);
}

// Returns the same type as WsClient, so a test can pick the link with a conditional and treat both
// players alike afterwards.
std::unique_ptr<TestClient> EnetClient(const TestServer& server, const std::string& nickname) {
  return std::make_unique<TestClient>(server.Port(), nickname);
}

// Creates a two-player room with a and has b join it.
void Pair(TestClient& a, TestClient& b, const std::string& room) {
  // The room must exist before b can ask for it, hence the wait between the two requests. The last
  // wait needs both views: b is inside, and a has heard of b. A call to Others sent any earlier
  // could miss b.
  ASSERT_TRUE(a->CreateRoom(room, RoomOptions{}));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return a->InRoom(); }));
  ASSERT_TRUE(b->JoinRoom(room));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b->InRoom() && a->OtherPlayers().size() == 1; }));
}

// Mixes five argument types and makes every call recognisable by its number: 3 gives 3, 1.5,
// false, {3, -3} and "m3". The negative value and the half show whether sign and fraction survive
// the trip.
CallArgs ArgsFor(int i) {
  return CallArgs{std::int32_t{i}, static_cast<float>(i) * 0.5f, i % 2 == 0, std::vector<std::int32_t>{i, -i},
                  "m" + std::to_string(i)};
}

// The count is checked first, which keeps the indexing in range and catches lost or doubled calls.
// After that position i must hold the arguments of call i, so an arrival order of 0, 2, 1 fails at
// index 1.
bool ArrivedInOrder(const std::vector<RemoteCall>& calls, int count) {
  if (calls.size() != static_cast<std::size_t>(count)) return false;
  for (int i = 0; i < count; ++i) {
    if (calls[static_cast<std::size_t>(i)].Args != ArgsFor(i)) return false;
  }
  return true;
}

class WebSocketRooms : public ::testing::Test {
 protected:
  // A failed assert in SetUp keeps the test body from running, so no test tries to connect to port
  // 0.
  void SetUp() override { ASSERT_TRUE(server.Running() && server.WsPort() != 0) << server.Log(); }
  TestServer server{{"--ws-port", "0", "--ws-bind", "127.0.0.1"}};
};

TEST_F(WebSocketRooms, AWebSocketPlayerAndAnEnetPlayerShareARoomAndTheirCallsArriveInOrder) {
  auto anna = EnetClient(server, "Anna");
  auto bea = WsClient(server, "Bea");
  ASSERT_TRUE(ConnectAll({anna.get(), bea.get()}));
  Pair(*anna, *bea, "512");
  // Anna created the room, so Bea must see her both as the only other player and as the master
  // client.
  EXPECT_EQ((*bea)->OtherPlayers().front().NickName, "Anna");
  EXPECT_TRUE((*bea)->MasterClient().NickName == "Anna");
  constexpr int kCalls = 1000;
  // The loop does not pump, so both bursts are issued before the test starts waiting for arrivals.
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_TRUE((*anna)->SendCall("Burst", CallTarget::Others, 0, ArgsFor(i)));
    ASSERT_TRUE((*bea)->SendCall("Burst", CallTarget::Others, 0, ArgsFor(i)));
  }
  // Others leaves out the sender, so each side expects exactly the 1000 calls of the other, not
  // 2000.
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return bea->Calls.size() == kCalls && anna->Calls.size() == kCalls; }));
  EXPECT_TRUE(ArrivedInOrder(bea->Calls, kCalls));
  EXPECT_TRUE(ArrivedInOrder(anna->Calls, kCalls));
  EXPECT_EQ(bea->Calls.front().Sender.NickName, "Anna");
  // A WebSocket player leaving is seen like any other.
  ASSERT_TRUE((*bea)->LeaveRoom());
  // Bea entered second, which makes her number 2 in the event text.
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return anna->Saw("PlayerLeft:#2 'Bea'"); }));
}

TEST_F(WebSocketRooms, AGoodbyeOverWebSocketLeavesTheRoom) {
  auto anna = WsClient(server, "Anna");
  auto bea = EnetClient(server, "Bea");
  ASSERT_TRUE(ConnectAll({anna.get(), bea.get()}));
  Pair(*anna, *bea, "77");
  (*anna)->Disconnect();
  // Anna hears the server's echo of her close over TCP, Bea the news over ENet: either may
  // come first.
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] {
    // Anna made the room and was its master, so her going must hand that role to Bea. The wait
    // joins both conditions because the two links give no common order.
    return bea->Saw("MasterSwitched:#2 'Bea'") && (*anna)->State() == ClientState::Disconnected;
  }));
  EXPECT_TRUE(anna->Saw("Disconnected:ClientDisconnect")) << ::testing::PrintToString(anna->Events);
}

TEST_F(WebSocketRooms, AWrongVersionWordIsAVersionMismatch) {
  WsRawPeer peer;
  // The number stands where the other raw peer passes the hash of kVersion. The Hello below
  // carries the right protocol and version text, so only this word is wrong.
  ASSERT_TRUE(peer.Link.Connect("127.0.0.1", server.WsPort(), 12345));
  // A raw peer is not a TestClient, so Pump gets an empty list and a step that services the peer.
  // Accepting either outcome ends the wait at once if the connection is refused.
  ASSERT_TRUE(Pump({}, [&] { return peer.Connected || peer.Disconnected; }, [&] { peer.Service(); }));
  wire::Bytes hello;
  wire::Encode(hello, wire::Hello{wire::kProtocolVersion, kVersion, "raw"});
  peer.Send(hello);
  ASSERT_TRUE(Pump({}, [&] { return peer.Disconnected; }, [&] { peer.Service(); }));
  EXPECT_EQ(peer.DisconnectReason, static_cast<std::uint32_t>(wire::DisconnectReason::VersionMismatch));
}

TEST(WebSocketBacklog, AWebSocketPlayerThatStopsReadingIsCutOffAndTheRoomGoesOn) {
  // A long peer timeout: only the backlog may end her.
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1", "--max-pending-bytes", "65536", "--max-msg-rate",
                     "1000000", "--msg-burst", "10000000", "--peer-timeout-ms", "60000"});
  ASSERT_TRUE(server.Running()) << server.Log();
  auto anna = EnetClient(server, "Anna");
  auto bea = WsClient(server, "Bea");
  auto cleo = WsClient(server, "Cleo");
  ASSERT_TRUE(ConnectAll({anna.get(), bea.get(), cleo.get()}));
  ASSERT_TRUE((*anna)->CreateRoom("full", RoomOptions{3, true, true}));
  // The players enter one at a time, which fixes their numbers: Anna 1, Bea 2, Cleo 3. The handle
  // taken below and the "#2 'Bea'" event rely on that order.
  ASSERT_TRUE(Pump({anna.get()}, [&] { return (*anna)->InRoom(); }));
  ASSERT_TRUE((*bea)->JoinRoom("full"));
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return (*bea)->InRoom(); }));
  ASSERT_TRUE((*cleo)->JoinRoom("full"));
  ASSERT_TRUE(Pump({anna.get(), bea.get(), cleo.get()}, [&] { return (*anna)->PlayerList().size() == 3; }));
  // Bea stops reading; Anna's calls to her pile up until the server cuts her off.
  const PlayerHandle beaHandle = (*anna)->OtherPlayers().front();
  ASSERT_EQ(beaHandle.NickName, "Bea");
  // Each call carries 768 integers, 3072 bytes before encoding. Large calls matter because the
  // socket buffers between server and client fill up first, and only then does the server's own
  // backlog grow.
  const CallArgs big{std::vector<std::int32_t>(256, 1), std::vector<std::int32_t>(256, 2),
                     std::vector<std::int32_t>(256, 3)};
  int sent = 0;
  // Bea is left out of the list, and that is what stops her reading. The condition does the
  // sending as well: ten calls each time it is evaluated. The log is searched only when the total
  // is a multiple of 500, so not every pass pays for fetching and scanning it.
  ASSERT_TRUE(Pump(
      {anna.get(), cleo.get()},
      [&] {
        for (int i = 0; i < 10; ++i) EXPECT_TRUE((*anna)->CallPlayer("Big", beaHandle, big));
        sent += 10;
        return sent % 500 == 0 && server.Log().find("reason=Backlog") != std::string::npos;
      },
      {}, 20000))
      << sent << " calls sent, " << cleo->Calls.size() << " arrived; " << ::testing::PrintToString(anna->Events)
      << server.Log().substr(server.Log().size() > 3000 ? server.Log().size() - 3000 : 0);
  // Bea is pumped again only now, so that her client can find out that its connection has ended.
  ASSERT_TRUE(Pump({anna.get(), bea.get(), cleo.get()}, [&] { return (*bea)->State() == ClientState::Disconnected; }));
  ASSERT_TRUE(Pump({anna.get(), cleo.get()}, [&] { return cleo->Saw("PlayerLeft:#2 'Bea'"); }));
  EXPECT_TRUE((*cleo)->IsConnectedAndReady());
  // The big calls were addressed to Bea alone, so none may have reached Cleo.
  EXPECT_TRUE(cleo->Calls.empty());
}

TEST(WebSocketShutdown, AStoppingServerSaysSoToWebSocketPlayers) {
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1"});
  ASSERT_TRUE(server.Running()) << server.Log();
  auto anna = WsClient(server, "Anna");
  ASSERT_TRUE(ConnectAll({anna.get()}));
  // Anna is not pumped until Stop has returned, so the server must have sent its reason before it
  // ended. A plain loss of connection would not give the ServerShutdown event checked below.
  ASSERT_EQ(server.Stop(), 0);
  ASSERT_TRUE(Pump({anna.get()}, [&] { return (*anna)->State() == ClientState::Disconnected; }));
  EXPECT_TRUE(anna->Saw("Disconnected:ServerShutdown")) << ::testing::PrintToString(anna->Events);
}

// The cap counts users of both links: whoever comes after it is full hears "server full".
struct CapCase {
  const char* Name;
  // The first player takes the only place. The second flag sets the link of the refused player and
  // also of the third, who gets the freed place.
  bool FirstOverWebSocket;
  bool SecondOverWebSocket;
};

void PrintTo(const CapCase& c, std::ostream* out) { *out << c.Name; }

class WebSocketCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(WebSocketCap, AConnectOverTheCapHearsServerFull) {
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1", "--max-ccu", "1"});
  ASSERT_TRUE(server.Running()) << server.Log();
  auto first = GetParam().FirstOverWebSocket ? WsClient(server, "First") : EnetClient(server, "First");
  ASSERT_TRUE(ConnectAll({first.get()}));
  auto second = GetParam().SecondOverWebSocket ? WsClient(server, "Second") : EnetClient(server, "Second");
  // Connect is called directly, as ConnectAll is for players who are expected to get in and this
  // one must be turned away.
  ASSERT_TRUE((*second)->Connect(kVersion));
  ASSERT_TRUE(Pump({first.get(), second.get()}, [&] { return (*second)->State() == ClientState::Disconnected; }));
  EXPECT_TRUE(second->Saw("Disconnected:ServerFull")) << ::testing::PrintToString(second->Events);
  // The refusal must not cost the player who already holds the place.
  EXPECT_TRUE((*first)->IsConnectedAndReady());
  // Once the server has seen the first go, the place is free again. (A WebSocket client is
  // done once the server echoed its close, a moment before the server lets the user go.)
  (*first)->Disconnect();
  ASSERT_TRUE(Pump({first.get()}, [&] {
    return (*first)->State() == ClientState::Disconnected && server.Log().find("event=disconnected") != std::string::npos;
  }));
  // Uses the link that was refused before, so the same kind of connect fails at a full server and
  // succeeds once a place is free.
  auto third = GetParam().SecondOverWebSocket ? WsClient(server, "Third") : EnetClient(server, "Third");
  ASSERT_TRUE(ConnectAll({third.get()}));
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSocketCap,
                         ::testing::Values(CapCase{"WebSocketAfterWebSocket", true, true},
                                           CapCase{"WebSocketAfterEnet", false, true},
                                           CapCase{"EnetAfterWebSocket", true, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

// A misbehaving WebSocket client meets the limits the ENet one does, and a bystander in a room
// keeps playing throughout.
struct AbuseCase {
  const char* Name;
  // Appended to the common WebSocket arguments, so a case names only the limits it changes.
  std::vector<std::string> ServerArgs;
  // Runs once the peer has been welcomed, so whatever comes back is an answer to the abuse and not
  // to the handshake.
  void (*Abuse)(WsRawPeer& peer);
  std::uint32_t Reason;                 // the disconnect reason the client hears
  std::vector<std::string> Replies;     // what it was told before
  // When true the test waits for the expected number of replies instead of a close, and Reason is
  // not looked at.
  bool StaysConnected = false;
};

void PrintTo(const AbuseCase& c, std::ostream* out) { *out << c.Name; }

// Each message is well formed, so only their number can offend: 1000 in one go against the burst
// of 200 that its case allows.
void Flood(WsRawPeer& peer) {
  wire::Bytes nick;
  wire::Encode(nick, wire::SetNickname{"again"});
  for (int i = 0; i < 1000; ++i) peer.Send(nick);
}

// The count is tied to the case below, which expects eleven refusals and then the close. Changing
// one means changing the other.
void UnknownKinds(WsRawPeer& peer) {
  for (int i = 0; i < 11; ++i) peer.Send(wire::Bytes{0x55});
}

// Over the client's limit but within what the server reads: refused with a strike.
void TooLargeMessage(WsRawPeer& peer) { peer.Send(wire::Bytes(5000, 0x07)); }

// Over what the server reads at all: the frame is not read, the connection closes.
void OversizedFrame(WsRawPeer& peer) { peer.Send(wire::Bytes(64 * 1024, 0x07)); }

// Goes to the transport's SendRaw instead of peer.Send. Its case expects a close with no reply
// before it.
void TextMessage(WsRawPeer& peer) {
  const std::string text = "hello";
  peer.Link.SendRaw(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), true);
}

class WebSocketAbuse : public ::testing::TestWithParam<AbuseCase> {};

// Anna and Bea are already paired in a room when the raw peer connects. They are pumped through
// every wait, so their links stay alive during the abuse, and a final exchange of calls shows that
// the room still works.
TEST_P(WebSocketAbuse, ClosesOnlyTheAbuserAfterItsReplies) {
  std::vector<std::string> args = {"--ws-port", "0", "--ws-bind", "127.0.0.1"};
  args.insert(args.end(), GetParam().ServerArgs.begin(), GetParam().ServerArgs.end());
  TestServer server(args);
  ASSERT_TRUE(server.Running()) << server.Log();
  auto anna = WsClient(server, "Anna");
  auto bea = EnetClient(server, "Bea");
  ASSERT_TRUE(ConnectAll({anna.get(), bea.get()}));
  Pair(*anna, *bea, "9");

  WsRawPeer peer;
  // The hash covers the version text without its terminating zero, as strlen does not count it.
  ASSERT_TRUE(peer.Link.Connect("127.0.0.1", server.WsPort(), wire::GameVersionHash(kVersion, std::strlen(kVersion))));
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return peer.Connected || peer.Disconnected; }, [&] { peer.Service(); }));
  wire::Bytes hello;
  wire::Encode(hello, wire::Hello{wire::kProtocolVersion, kVersion, "raw"});
  peer.Send(hello);
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return peer.Welcomed; }, [&] { peer.Service(); }));
  GetParam().Abuse(peer);
  // A peer that stays has no close to wait for, so the reply count ends the wait. Otherwise the
  // close does, and the comparison after the branch then shows that every expected reply came
  // before it.
  if (GetParam().StaysConnected) {
    ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return peer.Replies.size() == GetParam().Replies.size(); },
                     [&] { peer.Service(); }));
    EXPECT_FALSE(peer.Disconnected);
  } else {
    ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return peer.Disconnected; }, [&] { peer.Service(); }));
    EXPECT_EQ(peer.DisconnectReason, GetParam().Reason);
  }
  // Compares text, number and order, so an extra notice fails the case just as a missing one does.
  EXPECT_EQ(peer.Replies, GetParam().Replies);

  // One call in each direction takes the room's traffic across both links, from WebSocket to ENet
  // and back.
  ASSERT_TRUE((*anna)->SendCall("StillHere", CallTarget::Others, 0, ArgsFor(1)));
  ASSERT_TRUE((*bea)->SendCall("StillHere", CallTarget::Others, 0, ArgsFor(2)));
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return anna->Calls.size() == 1 && bea->Calls.size() == 1; }));
  EXPECT_TRUE((*anna)->IsConnectedAndReady() && (*bea)->IsConnectedAndReady());
}

// The peer keeps its disconnect reason as a plain number, so the enum values are cast once here
// for the table.
constexpr auto kRateLimited = static_cast<std::uint32_t>(wire::DisconnectReason::RateLimited);
constexpr auto kMalformed = static_cast<std::uint32_t>(wire::DisconnectReason::Malformed);

// Where the connection closes without a notice the reason is expected to be 0. The 0 of the case
// that stays connected is only a filler, since that branch never compares it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebSocketAbuse,
    ::testing::Values(
        AbuseCase{"FloodHearsTheRateNoticeBeforeTheClose", {"--max-msg-rate", "100", "--msg-burst", "200"}, &Flood,
                  kRateLimited, {"Unknown:RateLimited"}},
        AbuseCase{"StrikesOutHearsEveryRefusal", {}, &UnknownKinds, kMalformed,
                  std::vector<std::string>(11, "Unknown:Malformed")},
        AbuseCase{"ATooLargeMessageIsAStrike", {}, &TooLargeMessage, 0, {"SetNickname:MessageTooLarge"}, true},
        AbuseCase{"AnOversizedFrameCloses", {}, &OversizedFrame, 0, {}},
        AbuseCase{"ATextMessageCloses", {}, &TextMessage, 0, {}}),
    [](const auto& param) { return std::string(param.param.Name); });

// Bytes that are no WebSocket frame at all, after a proper handshake, from a socket of our own.
struct GarbageCase {
  const char* Name;
  // A std::string with its own length, because the bytes may contain zeros that would end a C
  // string.
  std::string Bytes;
};

void PrintTo(const GarbageCase& c, std::ostream* out) { *out << c.Name; }

class WebSocketGarbage : public ::testing::TestWithParam<GarbageCase> {};

// The client transport would only send proper frames, so this test does the HTTP upgrade by hand
// over a plain socket and then writes the bytes itself.
TEST_P(WebSocketGarbage, ClosesTheConnectionAndNobodyElseNotices) {
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1"});
  ASSERT_TRUE(server.Running()) << server.Log();
  auto anna = WsClient(server, "Anna");
  auto bea = EnetClient(server, "Bea");
  ASSERT_TRUE(ConnectAll({anna.get(), bea.get()}));
  Pair(*anna, *bea, "3");

  Loopback link(server.WsPort());
  ASSERT_TRUE(link.Write("GET " + WebSocketTarget(wire::GameVersionHash(kVersion, std::strlen(kVersion))) +
                         " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n"));
  // Reads up to the blank line that ends the response headers, so the status is complete before it
  // is checked and nothing is sent ahead of the upgrade.
  ASSERT_TRUE(link.ReadUntil("\r\n\r\n"));
  // Status 101 means the server switched to WebSocket. Without this check a refused handshake
  // could also end in a close, and the case would pass without its bytes being tried.
  ASSERT_EQ(StatusOf(link.Received), 101) << link.Received;
  ASSERT_TRUE(link.Write(GetParam().Bytes));
  // The two players are pumped while the socket is watched, so they keep being serviced until the
  // server hangs up.
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return link.ClosedByServer(); }));

  ASSERT_TRUE((*anna)->SendCall("StillHere", CallTarget::Others, 0, ArgsFor(1)));
  ASSERT_TRUE(Pump({anna.get(), bea.get()}, [&] { return bea->Calls.size() == 1; }));
}

// The lengths are given by hand because a literal with zeros would be cut at the first one: the
// first case would shrink from 6 bytes to 2. Anyone editing the bytes must adjust the number. The
// last case has no zeros and needs none.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebSocketGarbage,
    ::testing::Values(GarbageCase{"ReservedOpcode", std::string("\x83\x80\0\0\0\0", 6)},
                      GarbageCase{"ReservedBitsSet", std::string("\xF2\x81\0\0\0\0\x01", 7)},
                      GarbageCase{"UnmaskedFrame", std::string("\x82\x01\x01", 3)},
                      GarbageCase{"HugeLengthClaim", std::string("\x82\xFF\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\0\0", 14)},
                      GarbageCase{"NotAFrameAtAll", std::string("GET / HTTP/1.1\r\n\r\n")}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace testing
}  // namespace mb
