// Lobbies, rooms and the master role against the real server.

#include <gtest/gtest.h>

#include <thread>

#include "TestServer.h"
#include "TestClient.h"

namespace mb {
namespace testing {
namespace {

// gtest builds a new fixture for every test, so each one gets its own server, and room names and
// actor numbers start afresh.
class Rooms : public ::testing::Test {
 protected:
  // A fatal ASSERT in SetUp keeps the test body from running against a server that did not start.
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Log(); }

  // Creates a two-player room with a and has b join it.
  void Pair(TestClient& a, TestClient& b, const std::string& room) {
    // Requests over two connections may reach the server in either order, so b asks only once a is
    // inside. That makes a actor 1 and b actor 2. The last wait covers both views, because b can
    // be in before a hears of it.
    ASSERT_TRUE(a->CreateRoom(room, RoomOptions{}));
    ASSERT_TRUE(Pump({&a, &b}, [&] { return a->InRoom(); }));
    ASSERT_TRUE(b->JoinRoom(room));
    ASSERT_TRUE(Pump({&a, &b}, [&] { return b->InRoom() && a->OtherPlayers().size() == 1; }));
  }

  TestServer server;
};

TEST_F(Rooms, CreateJoinLeave) {
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  ASSERT_TRUE(ConnectAll({&anna, &bea}));
  EXPECT_STREQ(anna->StateName(), "ConnectedToMaster");
  Pair(anna, bea, "512");

  EXPECT_TRUE(anna.Saw("CreatedRoom"));
  EXPECT_TRUE(anna.Saw("JoinedRoom"));
  EXPECT_FALSE(bea.Saw("CreatedRoom"));
  EXPECT_TRUE(anna.Saw("PlayerEntered:#2 'Bea'"));
  EXPECT_EQ(anna->RoomName(), "512");
  EXPECT_EQ(anna->LocalPlayer().ActorNumber, 1);
  EXPECT_EQ(bea->LocalPlayer().ActorNumber, 2);
  EXPECT_TRUE(anna->IsMasterClient());
  EXPECT_FALSE(bea->IsMasterClient());
  EXPECT_EQ(bea->MasterClient().NickName, "Anna");
  ASSERT_EQ(bea->PlayerList().size(), 2u);
  EXPECT_EQ(bea->OtherPlayers().front().ToString(), "#1 'Anna'");
  EXPECT_STREQ(bea->StateName(), "Joined");

  // Leaving ends only the stay in the room: the connection remains ready, so the same client can
  // join again below.
  ASSERT_TRUE(bea->LeaveRoom());
  ASSERT_TRUE(Pump({&anna, &bea}, [&] { return !bea->InRoom() && anna->OtherPlayers().empty(); }));
  EXPECT_EQ(anna.Count("PlayerLeft:#2 'Bea'"), 1);
  EXPECT_TRUE(bea.Saw("LeftRoom"));
  EXPECT_TRUE(bea->IsConnectedAndReady());

  // The room lives while Anna is in it; a new player gets the next actor number.
  ASSERT_TRUE(bea->JoinRoom("512"));
  ASSERT_TRUE(Pump({&anna, &bea}, [&] { return bea->InRoom(); }));
  // Numbers are not reused: Bea was 2, and although that place is free she returns as 3.
  EXPECT_EQ(bea->LocalPlayer().ActorNumber, 3);
}

// Bea joins no lobby and enters by name; the room shows up in FriendsGame because Anna, who
// creates it, is in that lobby.
TEST_F(Rooms, RoomListFollowsTheLobby) {
  TestClient watcher(server.Port(), "Watcher"), anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  ASSERT_TRUE(ConnectAll({&watcher, &anna, &bea}));
  ASSERT_TRUE(watcher->JoinLobby("FriendsGame"));
  ASSERT_TRUE(anna->JoinLobby("FriendsGame"));
  ASSERT_TRUE(Pump({&watcher, &anna, &bea}, [&] { return watcher->InLobby() && anna->InLobby(); }));
  EXPECT_TRUE(watcher->RoomList().empty());

  // False both for a missing room and for a count not yet updated, so Pump can poll it until the
  // wanted state shows. The 2 for MaxPlayers is what Pair's default RoomOptions give.
  auto listed = [&](const std::string& name, int players) {
    for (const RoomInfo& r : watcher->RoomList()) {
      if (r.Name == name) return r.PlayerCount == players && r.MaxPlayers == 2;
    }
    return false;
  };
  auto all = std::vector<TestClient*>{&watcher, &anna, &bea};
  Pair(anna, bea, "77");
  ASSERT_TRUE(Pump(all, [&] { return listed("77", 2); }));

  // Rooms of other lobbies and invisible rooms stay off this list.
  TestClient other(server.Port(), "Other");
  ASSERT_TRUE(ConnectAll({&other}));
  all.push_back(&other);
  // Invisible and made outside FriendsGame. The room stays open to the end of the test, so the
  // empty list awaited below also shows that it was not listed.
  ASSERT_TRUE(other->CreateRoom("hidden", RoomOptions{2, false, true}));
  ASSERT_TRUE(Pump(all, [&] { return other->InRoom(); }));

  ASSERT_TRUE(bea->LeaveRoom());
  ASSERT_TRUE(Pump(all, [&] { return listed("77", 1); }));
  ASSERT_TRUE(anna->LeaveRoom());
  ASSERT_TRUE(Pump(all, [&] { return watcher->RoomList().empty(); }));
  // Three states were awaited above, two players, one player and no room, and each needs an update
  // of its own.
  EXPECT_EQ(watcher.Count("RoomList") >= 3, true);

  // Anna came from the lobby and is back in it, with a fresh list.
  ASSERT_TRUE(Pump(all, [&] { return anna->InLobby(); }));
  EXPECT_TRUE(anna->RoomList().empty());
}

// Request's result says only whether the request went out; the refusal arrives later as the event
// named in Expected. A plain function pointer is enough because the lambdas capture nothing.
struct Refusal {
  const char* Name;
  bool (*Request)(RoomClient& client);
  const char* Expected;
};

TEST_F(Rooms, RefusedRequestsNameTheirReason) {
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea"), cleo(server.Port(), "Cleo");
  auto all = std::vector<TestClient*>{&anna, &bea, &cleo};
  ASSERT_TRUE(ConnectAll(all));
  Pair(anna, bea, "full");
  TestClient dora(server.Port(), "Dora");
  ASSERT_TRUE(ConnectAll({&dora}));
  all.push_back(&dora);
  // One player in a room for four: a refused join comes from the closed flag, not from lack of
  // space.
  ASSERT_TRUE(dora->CreateRoom("closed", RoomOptions{4, true, false}));
  ASSERT_TRUE(Pump(all, [&] { return dora->InRoom(); }));

  const Refusal cases[] = {
      {"third player in a two-player room", [](RoomClient& c) { return c.JoinRoom("full"); },
       "JoinRoomFailed:RoomFull"},
      {"existing name", [](RoomClient& c) { return c.CreateRoom("full", RoomOptions{}); },
       "CreateRoomFailed:RoomExists"},
      {"unknown name", [](RoomClient& c) { return c.JoinRoom("no such room"); }, "JoinRoomFailed:RoomNotFound"},
      {"closed room", [](RoomClient& c) { return c.JoinRoom("closed"); }, "JoinRoomFailed:RoomClosed"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.Name);
    // Otherwise the wait below would end at once on an event left from connecting or from the case
    // before.
    cleo.Clear();
    ASSERT_TRUE(c.Request(cleo.Client()));
    ASSERT_TRUE(Pump(all, [&] { return !cleo.Events.empty(); }));
    EXPECT_EQ(cleo.Events.front(), c.Expected);
    EXPECT_FALSE(cleo->InRoom());
    // A refused client stays connected, which also lets the next case use it.
    EXPECT_TRUE(cleo->IsConnectedAndReady());
  }
  EXPECT_EQ(anna->PlayerList().size(), 2u);
}

TEST_F(Rooms, VersionsNeverMeet) {
  TestClient oldA(server.Port(), "OldA"), newB(server.Port(), "NewB"), newC(server.Port(), "NewC");
  auto all = std::vector<TestClient*>{&oldA, &newB, &newC};
  ASSERT_TRUE(ConnectAll({&oldA}, "MBT-1"));
  ASSERT_TRUE(ConnectAll({&newB, &newC}, "MBT-2"));
  ASSERT_TRUE(newB->JoinLobby("FriendsGame"));
  ASSERT_TRUE(oldA->JoinLobby("FriendsGame"));
  ASSERT_TRUE(Pump(all, [&] { return newB->InLobby() && oldA->InLobby(); }));
  ASSERT_TRUE(oldA->CreateRoom("4711", RoomOptions{}));
  ASSERT_TRUE(Pump(all, [&] { return oldA->InRoom(); }));

  ASSERT_TRUE(newC->JoinRoom("4711"));
  // The last event may still be that of connecting, so the wait is for a newer one.
  ASSERT_TRUE(Pump(all, [&] { return !newC.Events.empty() && newC.Events.back() != "ConnectedToMaster"; }));
  EXPECT_EQ(newC.Events.back(), "JoinRoomFailed:RoomNotFound");
  // The same name is free in the other version.
  ASSERT_TRUE(newC->JoinLobby("FriendsGame"));
  ASSERT_TRUE(Pump(all, [&] { return newC->InLobby(); }));
  // NewC is in the lobby by now, so newB's list can show this room; its count of one below tells
  // that nobody from the other version is in it.
  ASSERT_TRUE(newC->CreateRoom("4711", RoomOptions{}));
  ASSERT_TRUE(Pump(all, [&] { return newC->InRoom(); }));
  // Wait for the new version's room to be listed, then give a wrongly shared one time to show.
  ASSERT_TRUE(Pump(all, [&] { return !newB->RoomList().empty(); }));
  PumpFor(all, 50);
  ASSERT_EQ(newB->RoomList().size(), 1u);
  EXPECT_EQ(newB->RoomList().front().PlayerCount, 1);
  EXPECT_TRUE(oldA->OtherPlayers().empty());
}

TEST_F(Rooms, MasterPassesToTheLongestPresent) {
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea"), cleo(server.Port(), "Cleo");
  auto all = std::vector<TestClient*>{&anna, &bea, &cleo};
  ASSERT_TRUE(ConnectAll(all));
  ASSERT_TRUE(anna->CreateRoom("trio", RoomOptions{3, true, true}));
  ASSERT_TRUE(Pump(all, [&] { return anna->InRoom(); }));
  // Joining one at a time fixes the actor numbers, Bea 2 and Cleo 3, on which the checks of the
  // succession rest.
  ASSERT_TRUE(bea->JoinRoom("trio"));
  ASSERT_TRUE(Pump(all, [&] { return bea->InRoom(); }));
  ASSERT_TRUE(cleo->JoinRoom("trio"));
  ASSERT_TRUE(Pump(all, [&] { return cleo->InRoom() && anna->PlayerList().size() == 3; }));

  ASSERT_TRUE(anna->LeaveRoom());
  // Each client learns of the change from its own messages, so both must have seen it before the
  // events are counted.
  ASSERT_TRUE(Pump(all, [&] { return bea->IsMasterClient() && cleo->MasterClient().ActorNumber == 2; }));
  for (TestClient* c : {&bea, &cleo}) {
    EXPECT_EQ(c->Count("PlayerLeft:#1 'Anna'"), 1);
    EXPECT_EQ(c->Count("MasterSwitched:#2 'Bea'"), 1);
  }
  EXPECT_FALSE(cleo->IsMasterClient());
}

TEST_F(Rooms, NicknameChangesReachTheRoom) {
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  ASSERT_TRUE(ConnectAll({&anna, &bea}));
  Pair(anna, bea, "names");
  bea->SetNickName("Beatrix");
  ASSERT_TRUE(Pump({&anna, &bea}, [&] { return anna.Saw("Nickname:#2 'Beatrix'"); }));
  EXPECT_EQ(anna->OtherPlayers().front().NickName, "Beatrix");
  EXPECT_EQ(bea->LocalPlayer().NickName, "Beatrix");
}

TEST_F(Rooms, ServerFullIsReportedNotTimedOut) {
  // The fixture's server keeps its usual limit, so this test runs a second one that takes two
  // clients.
  TestServer small({"--max-ccu", "2"});
  ASSERT_TRUE(small.Running());
  TestClient a(small.Port(), "A"), b(small.Port(), "B"), c(small.Port(), "C");
  ASSERT_TRUE(ConnectAll({&a, &b}));
  ASSERT_TRUE(c->Connect(kVersion));
  // ENet's own connect timeout is several seconds; the refusal comes with the first answer.
  ASSERT_TRUE(Pump({&a, &b, &c}, [&] { return c->State() == ClientState::Disconnected; }, {}, 3000));
  EXPECT_EQ(c->LastDisconnectCause(), DisconnectCause::ServerFull);
  EXPECT_EQ(c.Events.back(), "Disconnected:ServerFull");

  // A freed place can be taken again.
  a->Disconnect();
  ASSERT_TRUE(Pump({&a, &b, &c}, [&] { return a->State() == ClientState::Disconnected; }));
  EXPECT_EQ(a->LastDisconnectCause(), DisconnectCause::ClientDisconnect);
  // The client refused above takes the place that a gave up, so a refusal does not keep it from
  // connecting later.
  ASSERT_TRUE(ConnectAll({&c}));
}

TEST_F(Rooms, ShutdownSaysGoodbye) {
  TestClient anna(server.Port(), "Anna"), bea(server.Port(), "Bea");
  ASSERT_TRUE(ConnectAll({&anna, &bea}));
  Pair(anna, bea, "bye");
  std::thread stopper;
  int status = -2;
  // Stop runs on its own thread because the clients receive the goodbye only while this thread
  // pumps them.
  stopper = std::thread([&] { status = server.Stop(); });
  ASSERT_TRUE(Pump({&anna, &bea}, [&] {
    return anna->State() == ClientState::Disconnected && bea->State() == ClientState::Disconnected;
  }));
  // The other thread writes status, so it may be read only after the join; -2 would mean it was
  // never set.
  stopper.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(anna->LastDisconnectCause(), DisconnectCause::ServerShutdown);
  // LeftRoom is reported even though nobody called LeaveRoom.
  EXPECT_TRUE(anna.Saw("LeftRoom"));
}

}  // namespace
}  // namespace testing
}  // namespace mb
