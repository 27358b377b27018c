// Online devices in one process, each with its own engine and client, against the real server:
// pairing into the online game scene, rematches, leaving, the opponent leaving, a stopped
// server, and the friends-game menu's operations.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BotDevice.h"
#include "ServerProcess.h"
#include "board/GameHandler.h"
#include "engine/UI.h"
#include "net/EnetMultiplayerClient.h"
#include "online/MultiplayerHandler.h"
#include "online/MultiplayerTandemUI.h"
#include "online/NetworkManager.h"

namespace mb {
namespace {

// Steps all devices in turn on the test's own thread, so nothing moves on a device unless
// StepUntil or the test calls Step. Log lines are kept by device and report lines by the order of
// adding, for checks after the fact.
class Devices : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Log(); }

  // Devices are numbered as they are added, and the number sets the seed: the first gets 100, the
  // second 101. AFriendCodeInUseIsDrawnAgain counts on that 100.
  BotDevice& Add(bool host, const std::string& name, int matches = 100000, std::string code = "") {
    BotSettings s;
    s.port = server.Port();
    s.hostRoom = host;
    s.name = name;
    s.matches = matches;
    s.joinCode = std::move(code);
    s.seed = 100 + devices.size();
    s.peerTimeoutMs = 2000;  // a stopped server is noticed soon even if its goodbye is lost
    // Taken before the push_back and captured by value, so the device's reports stay filed under
    // its own number when more devices follow.
    const std::size_t index = devices.size();
    devices.push_back(std::make_unique<BotDevice>(s, [this, index](const nlohmann::json& line) { reports[index].push_back(line); }));
    BotDevice& d = *devices.back();
    // The reference stays good when the vector grows, since the device itself lives on the heap
    // behind a unique_ptr. Lines logged before this subscription are not kept.
    d.engine().Log().Subscribe([&d, this](LogType, const std::string& line) { logs[&d].push_back(line); });
    return d;
  }

  // Steps every device (and services extra clients) until done() holds; false when the time
  // runs out (a guard against a hang, not a measurement).
  bool StepUntil(const std::function<bool()>& done, const std::function<void()>& extra = {}, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      // The condition is looked at after a full round of steps, so at least one round runs even if
      // it held already.
      for (auto& d : devices) d->Step();
      if (extra) extra();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return false;
  }

  // A host and a joiner, stepped until both are in the online game scene.
  std::pair<BotDevice*, BotDevice*> Pair(const std::string& hostName, const std::string& joinName, int matches = 100000) {
    BotDevice& host = Add(true, hostName, matches);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a pair. For the same reason value_or below covers a host that never got its
    // code.
    EXPECT_TRUE(StepUntil([&] { return host.Code().has_value(); }));
    BotDevice& joiner = Add(false, joinName, matches, host.Code().value_or(""));
    EXPECT_TRUE(StepUntil([&] { return InScene(host, kOnlineGameScene) && InScene(joiner, kOnlineGameScene); }));
    // Both are in the game scene now, but their match may not be ready yet. Tests that look into
    // the match wait for Running first.
    return {&host, &joiner};
  }

  static bool InScene(BotDevice& d, int scene) { return d.engine().Scenes().ActiveSceneIndex() == scene; }
  // Null while no match handler exists in the device's world, as after the return to the main
  // menu.
  static MultiplayerHandler* Match(BotDevice& d) { return d.engine().World().FindObjectOfType<MultiplayerHandler>(); }
  // Checks for the handler first, so it can be polled while the scene is still loading.
  static bool Running(BotDevice& d) { return Match(d) && Match(d)->GameReady; }
  // The device is given by its order of adding: after Pair, 0 is the host and 1 the joiner. The
  // lines come back in the order they were reported.
  std::vector<nlohmann::json> Reported(std::size_t device, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const auto& line : reports[device]) {
      if (line["event"] == event) out.push_back(line);
    }
    return out;
  }
  // Compares whole lines, so an expected text must match the game's log letter for letter, odd
  // spellings included.
  bool Logged(BotDevice& d, const std::string& line) {
    const auto& lines = logs[&d];
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Declared first, so the server outlives the devices when the fixture is torn down.
  ServerProcess server{MARBLETON_SERVER_BIN, {}, "info"};
  std::vector<std::unique_ptr<BotDevice>> devices;
  std::map<BotDevice*, std::vector<std::string>> logs;
  std::map<std::size_t, std::vector<nlohmann::json>> reports;
};

TEST_F(Devices, ASecondPlayerInTheRoomPairsBothIntoTheOnlineGame) {
  auto [host, joiner] = Pair("Anna", "Bea");
  NetworkManager& h = *host->Network();
  NetworkManager& j = *joiner->Network();
  EXPECT_TRUE(h.PlayerSetupDone && j.PlayerSetupDone);
  EXPECT_TRUE(h.RoomSetupStarted && j.RoomSetupStarted);
  // The master is the host, who opened the room. Exactly one side may hold the role.
  EXPECT_TRUE(h.IsMasterClient());
  EXPECT_FALSE(j.IsMasterClient());
  // The identity is compared across the devices: the number the host has for its opponent is the
  // one the joiner has for itself.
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
  // The name plates belong to the match, so both matches must be ready before they are read.
  ASSERT_TRUE(StepUntil([&] { return Running(*host) && Running(*joiner); }));
  // The first in the room keeps its name and the second gets the suffix. The joiner must also know
  // itself as "JohnDoe 2", or the two screens would name the players differently.
  EXPECT_EQ(h.OpponentPlayer.NickName, "JohnDoe 2");
  EXPECT_EQ(j.Player.NickName, "JohnDoe 2");
  EXPECT_EQ(j.OpponentPlayer.NickName, "JohnDoe");
  EXPECT_EQ(h.Player.NickName, "JohnDoe");
  // The name plates of both devices show the same two names.
  EXPECT_EQ(Match(*host)->LocalPlayerName->text, "JohnDoe");
  EXPECT_EQ(Match(*host)->RemotePlayerName->text, "JohnDoe 2");
  EXPECT_EQ(Match(*joiner)->LocalPlayerName->text, "JohnDoe 2");
  EXPECT_EQ(Match(*joiner)->RemotePlayerName->text, "JohnDoe");
}

TEST_F(Devices, RematchesKeepTheRoomAndTheLastMatchLeavesIt) {
  auto [host, joiner] = Pair("Anna", "Bea", 2);
  // Two whole matches are played here, hence 120 s in place of the usual 10.
  ASSERT_TRUE(StepUntil([&] { return host->Finished() && joiner->Finished(); }, {}, 120));
  EXPECT_EQ(host->Outcome(), BotOutcome::Completed) << host->Message();
  EXPECT_EQ(joiner->Outcome(), BotOutcome::Completed) << joiner->Message();
  EXPECT_EQ(host->MatchesPlayed(), 2);
  EXPECT_EQ(joiner->MatchesPlayed(), 2);
  // Each match adds one win to one side, so two matches give a total of 2 whoever wins. The next
  // check makes sure both devices credit the same player.
  EXPECT_EQ(host->LocalWins() + host->OpponentWins(), 2);
  EXPECT_EQ(host->LocalWins(), joiner->OpponentWins());
  // Two matches mean two setups but only one rematch, since the first match starts from the
  // pairing.
  EXPECT_EQ(std::count(logs[host].begin(), logs[host].end(), "StartRematch"), 1);
  EXPECT_EQ(std::count(logs[host].begin(), logs[host].end(), "SetupMultiplayerGame"), 2);
  EXPECT_TRUE(InScene(*host, kMainMenuScene) && InScene(*joiner, kMainMenuScene));
  const auto hostSettled = Reported(0, "settled");
  const auto joinSettled = Reported(1, "settled");
  // Both lists are indexed by the host's count below, so a difference in length has to stop the
  // test here.
  ASSERT_EQ(hostSettled.size(), joinSettled.size());
  for (std::size_t i = 0; i < hostSettled.size(); ++i) {
    // Stops at the first board that differs; later boards build on it and would only repeat the
    // failure.
    ASSERT_EQ(hostSettled[i]["board"], joinSettled[i]["board"]) << "settled turn " << i;
  }
  // Every turn has the same block, the same multiplier and opposite owners on both devices.
  const auto hostTurns = Reported(0, "turn");
  const auto joinTurns = Reported(1, "turn");
  ASSERT_EQ(hostTurns.size(), joinTurns.size());
  for (std::size_t i = 0; i < hostTurns.size(); ++i) {
    SCOPED_TRACE("turn " + std::to_string(i));
    EXPECT_EQ(hostTurns[i]["block"], joinTurns[i]["block"]);
    EXPECT_EQ(hostTurns[i]["multiplier"], joinTurns[i]["multiplier"]);
    // The player is told from each device's own side, so the same turn must carry different values
    // on the two.
    EXPECT_NE(hostTurns[i]["player"], joinTurns[i]["player"]);
  }
  // Read from the last turn, after the multiplier has had time to rise. With the comparison above,
  // this shows that the joiner follows a changing value and not just a shared starting one.
  EXPECT_GT(hostTurns.back()["multiplier"].get<double>(), 1.0) << "the master's multiplier grows";
}

TEST_F(Devices, BothDevicesShowTheSameBoardQueueAndActiveBlockWhenTheMatchStarts) {
  auto [host, joiner] = Pair("Anna", "Bea");
  // Waits for more than Running: the checks below dereference the active block on both devices,
  // and it may appear after the match is ready.
  ASSERT_TRUE(StepUntil([&] {
    return Running(*host) && Running(*joiner) && Match(*host)->gameHandler->CurrentObject &&
           Match(*joiner)->gameHandler->CurrentObject;
  }));
  MultiplayerHandler& h = *Match(*host);
  MultiplayerHandler& j = *Match(*joiner);
  EXPECT_EQ(h.gameHandler->BoardCodes(), j.gameHandler->BoardCodes());
  // Only the host's field is searched for runs; the board comparison above carries the result over
  // to the joiner.
  EXPECT_FALSE(MatchFlow::CheckFieldCombos(h.FieldCubeTypeList)) << "a starting board holds no run";
  EXPECT_EQ(h.gameHandler->CurrentObject->ObjectTypeAsInt, j.gameHandler->CurrentObject->ObjectTypeAsInt);
  // An empty preview slot becomes -1, so the comparison covers the position of each block and not
  // only which blocks there are.
  auto codes = [](const MultiplayerHandler& m) {
    std::vector<int> out;
    for (const auto& block : m.PreviewBlocks) out.push_back(block ? block->ObjectTypeAsInt : -1);
    return out;
  };
  // Counts the slots, filled or not. It also keeps two empty queues from passing as equal.
  EXPECT_EQ(codes(h).size(), 3u);
  EXPECT_EQ(codes(h), codes(j));
  EXPECT_NE(h.MyTurn, j.MyTurn) << "exactly one device has the turn";
  EXPECT_EQ(h.ActivePointMultiplyer, j.ActivePointMultiplyer);
}

TEST_F(Devices, LeavingReturnsBothToTheMainMenuAndTheOtherHearsTheOpponentLeft) {
  auto [host, joiner] = Pair("Anna", "Bea");
  ASSERT_TRUE(StepUntil([&] { return Running(*host) && Running(*joiner); }));
  // Set by hand so that the 0 expected at the end proves a reset and not a value that was never
  // touched.
  host->Network()->LocalWins = 1;
  // The joiner leaves on purpose, so the host must end with OpponentLeft and not with
  // ConnectionLost.
  joiner->Network()->LeaveRoom();
  // Only the host is asked whether it finished. The joiner was taken out by the test itself, so
  // its scene is what shows that it got back.
  ASSERT_TRUE(StepUntil([&] { return host->Finished() && InScene(*joiner, kMainMenuScene); }));
  EXPECT_EQ(host->Outcome(), BotOutcome::OpponentLeft);
  EXPECT_TRUE(Match(*host) == nullptr);  // the game scene is gone
  EXPECT_TRUE(InScene(*host, kMainMenuScene));
  EXPECT_TRUE(Logged(*joiner, "Leaveing Room"));
  EXPECT_TRUE(Logged(*joiner, "OnLeftRoom"));
  EXPECT_TRUE(Logged(*host, "#2 'Bea' hat den Raum verlassen"));
  EXPECT_TRUE(Logged(*host, "Disconnected"));
  NetworkManager& h = *host->Network();
  // The manager is still there after the match, so anything kept from this pairing would be
  // carried into the next one. A single leftover among the four fails the check.
  EXPECT_FALSE(h.PlayerSetupDone || h.RoomSetupStarted || h.OpponentPlayer.IsValid() || h.multiplayerHandler);
  EXPECT_EQ(h.LocalWins, 0);
}

TEST_F(Devices, AStoppedServerIsALostConnectionOnBothAndBothReturnToTheMenu) {
  auto [host, joiner] = Pair("Anna", "Bea");
  ASSERT_TRUE(StepUntil([&] { return Running(*host) && Running(*joiner); }));
  server.Stop();
  ASSERT_TRUE(StepUntil([&] { return host->Finished() && joiner->Finished(); }));
  EXPECT_EQ(host->Outcome(), BotOutcome::ConnectionLost) << host->Message();
  EXPECT_EQ(joiner->Outcome(), BotOutcome::ConnectionLost) << joiner->Message();
  // One more step each, so the scene check does not depend on the menu being loaded in the same
  // step that settled the outcome.
  host->Step();
  joiner->Step();
  EXPECT_TRUE(InScene(*host, kMainMenuScene) && InScene(*joiner, kMainMenuScene));
}

TEST_F(Devices, AFriendCodeInUseIsDrawnAgain) {
  // The host's first draw is known from its seed; someone else holds that room already.
  RandomSource random(100);
  // Draws from the same seed as the first device added, 100 + 0. This holds only while the host
  // takes its friend code as the first draw from its random source.
  const std::string taken = NetworkManager::DrawFriendCode(random);
  auto other = CreateEnetMultiplayerClient("127.0.0.1", server.Port());
  ASSERT_TRUE(other->Connect(kGameVersion));
  // This client is not one of the devices, so StepUntil does not service it by itself. Every wait
  // below passes this along, which keeps its connection alive and the room taken.
  auto serviceOther = [&] { other->Service(); };
  ASSERT_TRUE(StepUntil([&] { return other->IsConnectedAndReady(); }, serviceOther));
  ASSERT_TRUE(other->CreateRoom(taken, RoomOptions{}));
  // The room must be held before the host is added, or the host could get the code at its first
  // try.
  ASSERT_TRUE(StepUntil([&] { return other->InRoom(); }, serviceOther));

  BotDevice& host = Add(true, "Anna");
  ASSERT_TRUE(StepUntil([&] { return host.Code().has_value(); }, serviceOther));
  EXPECT_NE(*host.Code(), taken);
  auto* menu = host.engine().World().FindObjectOfType<MultiplayerTandemUI>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->UI_MM_LabelFriendCode->text, *host.Code());
  // One attempt for the code that was taken and one for the new draw. The label above must show
  // the second code, since that is the one a friend can join by.
  EXPECT_EQ(std::count(logs[&host].begin(), logs[&host].end(), "CreateRoom"), 2);
}

TEST_F(Devices, ACodeIsJoinedExactlyAsTyped) {
  BotDevice& host = Add(true, "Anna");
  ASSERT_TRUE(StepUntil([&] { return host.Code().has_value(); }));
  // The leading blank is the whole difference from the host's real code. Were it trimmed anywhere
  // on the way, the join would succeed and the outcome would not be NoSuchRoom.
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
  EXPECT_EQ(menu.UI_Label_Serverstatus->text, "") << "the waiting page says what the room is for";
  EXPECT_TRUE(menu.UI_WaitingForPlayers->ActiveSelf());
  EXPECT_FALSE(menu.UI_Button_Host->gameObject().ActiveSelf());

  // An empty field must stop the join before the attempt is logged.
  menu.UI_MM_FriendCode->text = "";
  menu.UI_Button_JoinRoom();
  // The log line ends with the code, so it is matched by its beginning: rfind with position 0
  // finds the text only at the start.
  EXPECT_EQ(std::count_if(logs[&host].begin(), logs[&host].end(),
                          [](const std::string& l) { return l.rfind("Trying to join room", 0) == 0; }),
            0);

  // The page changes within the click, as no step runs before the next two checks. Leaving the
  // room takes the server's part and is waited for after them.
  menu.UI_Button_Back_Multiplayer_Menu();
  EXPECT_TRUE(menu.UI_Button_Host->gameObject().ActiveSelf());
  EXPECT_FALSE(menu.UI_CreateRoom->ActiveSelf());
  // Both conditions are needed: being out of the room alone would also hold for a client that had
  // lost its connection.
  ASSERT_TRUE(StepUntil([&] { return !host.Client().InRoom() && host.Client().InLobby(); }));
  EXPECT_TRUE(Logged(host, "Leaveing Room"));
  // Leaving from the main menu does not load it again.
  EXPECT_TRUE(InScene(host, kMainMenuScene));
  // The same object and not just an equal one: loading the scene again would have built a new
  // menu.
  EXPECT_EQ(host.engine().World().FindObjectOfType<MultiplayerTandemUI>(), &menu);
}

}  // namespace
}  // namespace mb
