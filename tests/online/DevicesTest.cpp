// Online devices in one process, each with its own engine and client, against the real server:
// pairing into the online game scene, rematches, leaving, the opponent leaving, a stopped
// server, and the friends-game menu's operations.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BotDevice.h"
#include "ServerProcess.h"
#include "engine/UI.h"
#include "net/EnetMultiplayerClient.h"
#include "online/MultiplayerTandemUI.h"
#include "online/NetworkManager.h"

namespace mb {
namespace {

class Devices : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Log(); }

  BotDevice& Add(bool host, const std::string& name, int matches = 100000, std::string code = "") {
    BotSettings s;
    s.port = server.Port();
    s.hostRoom = host;
    s.name = name;
    s.matches = matches;
    s.joinCode = std::move(code);
    s.seed = 100 + devices.size();
    devices.push_back(std::make_unique<BotDevice>(s, nullptr));
    BotDevice& d = *devices.back();
    d.engine().Log().Subscribe([&d, this](LogType, const std::string& line) { logs[&d].push_back(line); });
    return d;
  }

  // Steps every device (and services extra clients) until done() holds; false after ten seconds.
  bool StepUntil(const std::function<bool()>& done, const std::function<void()>& extra = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto& d : devices) d->Step();
      if (extra) extra();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }

  // A host and a joiner, stepped until both are in the online game scene.
  std::pair<BotDevice*, BotDevice*> Pair(const std::string& hostName, const std::string& joinName, int matches = 100000) {
    BotDevice& host = Add(true, hostName, matches);
    EXPECT_TRUE(StepUntil([&] { return host.Code().has_value(); }));
    BotDevice& joiner = Add(false, joinName, matches, host.Code().value_or(""));
    EXPECT_TRUE(StepUntil([&] { return InScene(host, kOnlineGameScene) && InScene(joiner, kOnlineGameScene); }));
    return {&host, &joiner};
  }

  static bool InScene(BotDevice& d, int scene) { return d.engine().Scenes().ActiveSceneIndex() == scene; }
  bool Logged(BotDevice& d, const std::string& line) {
    const auto& lines = logs[&d];
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  ServerProcess server{MARBLETON_SERVER_BIN, {"--peer-timeout-ms", "1000"}, "info"};
  std::vector<std::unique_ptr<BotDevice>> devices;
  std::map<BotDevice*, std::vector<std::string>> logs;
};

TEST_F(Devices, ASecondPlayerInTheRoomPairsBothIntoTheOnlineGame) {
  auto [host, joiner] = Pair("Anna", "Bea");
  NetworkManager& h = *host->Network();
  NetworkManager& j = *joiner->Network();
  EXPECT_TRUE(h.PlayerSetupDone && j.PlayerSetupDone);
  EXPECT_TRUE(h.RoomSetupStarted && j.RoomSetupStarted);
  EXPECT_TRUE(h.IsMasterClient());
  EXPECT_FALSE(j.IsMasterClient());
  EXPECT_EQ(h.OpponentPlayer.ActorNumber, j.Player.ActorNumber);
  EXPECT_EQ(j.OpponentPlayer.NickName, "Anna");
  EXPECT_EQ(h.GetPlayers().size(), 2u);
  EXPECT_TRUE(Logged(*host, "OnJoinedRoom" + *host->Code()));
  EXPECT_TRUE(Logged(*host, "#2 'Bea' hat den Ruam betreten"));
  EXPECT_TRUE(Logged(*joiner, "Trying to join room " + *host->Code()));
}

TEST_F(Devices, TwoPlayersOfOneNameSeeTheSameTwoDistinctNames) {
  auto [host, joiner] = Pair("JohnDoe", "JohnDoe");
  NetworkManager& h = *host->Network();
  NetworkManager& j = *joiner->Network();
  ASSERT_TRUE(StepUntil([&] { return h.OpponentPlayer.NickName == "JohnDoe 2"; }));
  EXPECT_EQ(j.Player.NickName, "JohnDoe 2");
  EXPECT_EQ(j.OpponentPlayer.NickName, "JohnDoe");
  EXPECT_EQ(h.Player.NickName, "JohnDoe");
}

TEST_F(Devices, RematchesKeepTheRoomAndTheLastMatchLeavesIt) {
  auto [host, joiner] = Pair("Anna", "Bea", 3);
  ASSERT_TRUE(StepUntil([&] { return host->Finished() && joiner->Finished(); }));
  EXPECT_EQ(host->Outcome(), BotOutcome::Completed) << host->Message();
  EXPECT_EQ(joiner->Outcome(), BotOutcome::Completed) << joiner->Message();
  EXPECT_EQ(host->MatchesPlayed(), 3);
  EXPECT_EQ(joiner->MatchesPlayed(), 3);
  EXPECT_EQ(std::count(logs[host].begin(), logs[host].end(), "StartRematch"), 2);
  EXPECT_TRUE(InScene(*host, kMainMenuScene) && InScene(*joiner, kMainMenuScene));
}

TEST_F(Devices, LeavingReturnsBothToTheMainMenuAndTheOtherHearsTheOpponentLeft) {
  auto [host, joiner] = Pair("Anna", "Bea");
  ASSERT_TRUE(StepUntil([&] { return host->MatchesPlayed() >= 1; }));
  host->Network()->LocalWins = 1;
  joiner->Network()->LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return host->Finished() && InScene(*joiner, kMainMenuScene); }));
  EXPECT_EQ(host->Outcome(), BotOutcome::OpponentLeft);
  EXPECT_TRUE(InScene(*host, kMainMenuScene));
  EXPECT_TRUE(Logged(*joiner, "Leaveing Room"));
  EXPECT_TRUE(Logged(*joiner, "OnLeftRoom"));
  EXPECT_TRUE(Logged(*host, "#2 'Bea' hat den Raum verlassen"));
  EXPECT_TRUE(Logged(*host, "Disconnected"));
  NetworkManager& h = *host->Network();
  EXPECT_FALSE(h.PlayerSetupDone || h.RoomSetupStarted || h.OpponentPlayer.IsValid() || h.multiplayerHandler);
  EXPECT_EQ(h.LocalWins, 0);
}

TEST_F(Devices, AStoppedServerIsALostConnectionOnBothAndBothReturnToTheMenu) {
  auto [host, joiner] = Pair("Anna", "Bea");
  ASSERT_TRUE(StepUntil([&] { return joiner->MatchesPlayed() >= 1; }));
  server.Stop();
  ASSERT_TRUE(StepUntil([&] { return host->Finished() && joiner->Finished(); }));
  EXPECT_EQ(host->Outcome(), BotOutcome::ConnectionLost) << host->Message();
  EXPECT_EQ(joiner->Outcome(), BotOutcome::ConnectionLost) << joiner->Message();
  host->Step();
  joiner->Step();
  EXPECT_TRUE(InScene(*host, kMainMenuScene) && InScene(*joiner, kMainMenuScene));
}

TEST_F(Devices, AFriendCodeInUseIsDrawnAgain) {
  // The host's first draw is known from its seed; someone else holds that room already.
  RandomSource random(100);
  const std::string taken = NetworkManager::DrawFriendCode(random);
  auto other = CreateEnetMultiplayerClient("127.0.0.1", server.Port());
  ASSERT_TRUE(other->Connect(kGameVersion));
  auto serviceOther = [&] { other->Service(); };
  ASSERT_TRUE(StepUntil([&] { return other->IsConnectedAndReady(); }, serviceOther));
  ASSERT_TRUE(other->CreateRoom(taken, RoomOptions{}));
  ASSERT_TRUE(StepUntil([&] { return other->InRoom(); }, serviceOther));

  BotDevice& host = Add(true, "Anna");
  ASSERT_TRUE(StepUntil([&] { return host.Code().has_value(); }, serviceOther));
  EXPECT_NE(*host.Code(), taken);
  auto* menu = host.engine().World().FindObjectOfType<MultiplayerTandemUI>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->UI_MM_LabelFriendCode->text, *host.Code());
  EXPECT_EQ(std::count(logs[&host].begin(), logs[&host].end(), "CreateRoom"), 2);
}

TEST_F(Devices, ACodeIsJoinedExactlyAsTyped) {
  BotDevice& host = Add(true, "Anna");
  ASSERT_TRUE(StepUntil([&] { return host.Code().has_value(); }));
  BotDevice& joiner = Add(false, "Bea", 1, " " + *host.Code());
  ASSERT_TRUE(StepUntil([&] { return joiner.Finished(); }));
  EXPECT_EQ(joiner.Outcome(), BotOutcome::NoSuchRoom);
  EXPECT_TRUE(Logged(joiner, "OnJoinROOmFailed"));
  EXPECT_TRUE(InScene(joiner, kMainMenuScene));
}

TEST_F(Devices, TheFriendsMenuJoinsNothingWithoutACodeAndItsBackButtonLeavesTheRoom) {
  BotDevice& host = Add(true, "Anna");
  ASSERT_TRUE(StepUntil([&] { return host.Code().has_value(); }));
  auto& menu = *host.engine().World().FindObjectOfType<MultiplayerTandemUI>();
  EXPECT_EQ(menu.UI_Label_Serverstatus->text, "Joined");
  EXPECT_TRUE(menu.UI_WaitingForPlayers->ActiveSelf());
  EXPECT_FALSE(menu.UI_Button_Host->gameObject().ActiveSelf());

  menu.UI_MM_FriendCode->text = "";
  menu.UI_Button_JoinRoom();
  EXPECT_EQ(std::count_if(logs[&host].begin(), logs[&host].end(),
                          [](const std::string& l) { return l.rfind("Trying to join room", 0) == 0; }),
            0);

  menu.UI_Button_Back_Multiplayer_Menu();
  EXPECT_TRUE(menu.UI_Button_Host->gameObject().ActiveSelf());
  EXPECT_FALSE(menu.UI_CreateRoom->ActiveSelf());
  ASSERT_TRUE(StepUntil([&] { return !host.Client().InRoom() && host.Client().InLobby(); }));
  EXPECT_TRUE(Logged(host, "Leaveing Room"));
  // Leaving from the main menu does not load it again.
  EXPECT_TRUE(InScene(host, kMainMenuScene));
  EXPECT_EQ(host.engine().World().FindObjectOfType<MultiplayerTandemUI>(), &menu);
}

}  // namespace
}  // namespace mb
