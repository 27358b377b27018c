// Received match calls reach the registered match controller in order with their arguments;
// malformed ones, calls from someone other than the opponent, and calls while no controller is
// registered change nothing.

#include <gtest/gtest.h>

#include "common/DistinctName.h"
#include "engine/UI.h"
#include "online/NetworkManager.h"
#include "platform/headless/Headless.h"

namespace mb {
namespace {

// Writes down every operation the connection manager hands on.
class RecordingMatch : public OnlineMatchHooks {
 public:
  // One string per operation in order of arrival, so a single comparison checks the sequence and
  // the arguments together.
  std::vector<std::string> Seen;

  void BuildFieldRemote(const std::vector<int>& codes) override { Seen.push_back("BuildFieldRemote " + Join(codes)); }
  // The iterator pair in braces copies the fixed-size array into the vector that Join takes.
  void SetPreviewBlocks(const std::array<int, 3>& codes) override {
    Seen.push_back("SetPreviewBlocks " + Join({codes.begin(), codes.end()}));
  }
  // The flag is written as a number, so true reads "AddPreviewBlock 6 1".
  void AddPreviewBlock(int type, bool removeLast) override {
    Seen.push_back(Logger::Text("AddPreviewBlock ", type, " ", removeLast));
  }
  void SpawnBlock(int type) override { Seen.push_back(Logger::Text("SpawnBlock ", type)); }
  void SetTurn(int participant, float pm) override { Seen.push_back(Logger::Text("SetTurn ", participant, " ", pm)); }
  void UpdateSlotSelection(int slot) override { Seen.push_back(Logger::Text("UpdateSlotSelection ", slot)); }
  void UpdateTurn(int slot) override { Seen.push_back(Logger::Text("UpdateTurn ", slot)); }
  // Has no parameter, so the value carried by UpdateTurnDoneCall leaves no trace in the record.
  void SetRemoteTurnDone() override { Seen.push_back("SetRemoteTurnDone"); }
  void RefillField(const std::array<int, 5>& rows, const std::vector<int>& codes) override {
    Seen.push_back("RefillField " + Join({rows.begin(), rows.end()}) + " / " + Join(codes));
  }
  void HandleRematchRequest(bool rematch) override { Seen.push_back(Logger::Text("HandleRematchRequest ", rematch)); }
  void SetRemoteLevel(int level) override { Seen.push_back(Logger::Text("SetRemoteLevel ", level)); }
  void ChatMessageRecieved(int index) override { Seen.push_back(Logger::Text("ChatMessageRecieved ", index)); }
  void OpponentLeaved() override { Seen.push_back("OpponentLeaved"); }
  void ClearRematchState() override { Seen.push_back("ClearRematchState"); }

 private:
  // Puts a comma before each value except the first: {1, 2, 3} gives "1,2,3" and an empty list
  // gives an empty string.
  static std::string Join(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
  }
};

class ReceivedCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty game scene is enough for the rematch test, which needs something to load but no
    // match inside it.
    runner.engine().Scenes().RegisterScene(kOnlineGameScene, "OnlineGame", [](Engine&) {});
    // Keeps warnings alone, so other log lines cannot disturb the count of refused calls.
    runner.engine().Log().Subscribe([this](LogType type, const std::string& line) {
      if (type == LogType::Warning) warnings.push_back(line);
    });
    network = &runner.engine().World().Create("NetworkManager").AddComponent<NetworkManager>();
    network->multiplayerHandler = &match;
    // Number 2 is also the default sender in Receive, so a test has to ask for a stranger
    // explicitly.
    network->OpponentPlayer = PlayerHandle{2, "Bea"};
  }

  // Encodes the typed call as a sender would, so the decoder is part of what is tested. Another
  // sender changes the number but not the name.
  void Receive(const MatchCall& call, int sender = 2) {
    network->ReceiveCall(RemoteCall{PlayerHandle{sender, "Bea"}, CallName(call), EncodeArgs(call)});
  }
  // For arguments that a typed call cannot hold, such as a board of 24 or a string in place of a
  // number. The sender is the opponent, so a refusal is due to the content.
  void ReceiveRaw(const std::string& name, CallArgs args) {
    network->ReceiveCall(RemoteCall{PlayerHandle{2, "Bea"}, name, std::move(args)});
  }

  HeadlessRunner runner;
  RecordingMatch match;
  NetworkManager* network = nullptr;
  std::vector<std::string> warnings;
};

// Twelve calls go in and eleven records come out, as the scene readiness is kept by the network
// manager as a flag and is not passed to the controller.
TEST_F(ReceivedCalls, TheStartSequenceReachesTheControllerInOrder) {
  Receive(OpponentSceneLoadIsDoneCall{true});
  Receive(SetRemoteLevelCall{7});
  Receive(BuildFieldCall{std::vector<int>(25, 2)});
  Receive(SetPreviewBlocksCall{{1, 2, 3}});
  Receive(AddPreviewBlockCall{6, true});
  Receive(SpawnBlockCall{1});
  Receive(SetTurnCall{1, 1.0f});
  Receive(UpdateSlotSelectionCall{3});
  Receive(UpdateTurnCall{3});
  Receive(UpdateTurnDoneCall{99});
  // The row counts add up to 3 and there are 3 codes; a mismatch would be dropped before it
  // reached the controller.
  Receive(RefillFieldCall{{1, 0, 0, 0, 2}, {0, 5, 6}});
  Receive(ChatMessageRecievedCall{4});
  EXPECT_TRUE(network->OpponentSceneLoadDone);
  EXPECT_EQ(match.Seen, (std::vector<std::string>{
                            "SetRemoteLevel 7", "BuildFieldRemote " + std::string("2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2"),
                            "SetPreviewBlocks 1,2,3", "AddPreviewBlock 6 1", "SpawnBlock 1", "SetTurn 1 1",
                            "UpdateSlotSelection 3", "UpdateTurn 3", "SetRemoteTurnDone", "RefillField 1,0,0,0,2 / 0,5,6",
                            "ChatMessageRecieved 4"}));
  EXPECT_EQ(network->DroppedCalls, 0);
}

// Each call has a known name and one defect. In the refill, the counts ask for 2 cells and just 1
// code is sent. Each refusal has to raise the counter and log a warning of its own.
TEST_F(ReceivedCalls, MalformedCallsAreLoggedAndNeverApplied) {
  ReceiveRaw("UpdateTurn", {15});
  ReceiveRaw("BuildField", {std::vector<std::int32_t>(24, 1)});
  ReceiveRaw("SetPreviewBlocks", {std::vector<std::int32_t>{1, 2}});
  ReceiveRaw("SpawnBlock", {7});
  ReceiveRaw("RefillField", {std::vector<std::int32_t>{1, 1, 0, 0, 0}, std::vector<std::int32_t>{3}});
  ReceiveRaw("SetTurn", {std::string("Bea"), 1.0f});
  EXPECT_TRUE(match.Seen.empty());
  EXPECT_EQ(network->DroppedCalls, 6);
  // Has to stop the test on a mismatch, because the next line reads the first element.
  ASSERT_EQ(warnings.size(), 6u);
  EXPECT_EQ(warnings[0], "NetworkManager: dropped a malformed call: \"UpdateTurn\" argument 1 (slotID) is 15, outside 0-14");
}

// The sender has the opponent's name but number 3, so the name alone does not get a call through.
TEST_F(ReceivedCalls, OnlyTheOpponentIsHeard) {
  Receive(SpawnBlockCall{1}, 3);
  EXPECT_TRUE(match.Seen.empty());
  EXPECT_EQ(network->DroppedCalls, 1);
}

// Readiness may arrive while this device has no match registered. Were it lost along with the
// match calls, the flag would stay false although the opponent had loaded.
TEST_F(ReceivedCalls, MatchCallsWaitForNoControllerButSceneReadinessIsKept) {
  network->multiplayerHandler = nullptr;
  Receive(SpawnBlockCall{1});
  Receive(OpponentSceneLoadIsDoneCall{true});
  EXPECT_TRUE(match.Seen.empty());
  EXPECT_TRUE(network->OpponentSceneLoadDone);
}

TEST_F(ReceivedCalls, ARematchClearsTheMatchAndReloadsTheGameScene) {
  // Both fields start away from their defaults, so the checks below can tell a field that was
  // reset from one that was kept.
  network->OpponentSceneLoadDone = true;
  network->LocalWins = 2;
  Receive(StartRematchCall{false});
  // A rematch call carrying false must not clear the running match.
  EXPECT_TRUE(match.Seen.empty());
  Receive(StartRematchCall{true});
  EXPECT_EQ(match.Seen, std::vector<std::string>{"ClearRematchState"});
  EXPECT_FALSE(network->OpponentSceneLoadDone);
  // The score outlives the rematch, while the readiness flag starts over for the new scene.
  EXPECT_EQ(network->LocalWins, 2);
  // Until the next scene's match registers, calls find no controller.
  EXPECT_EQ(network->multiplayerHandler, nullptr);
  // The scene index is checked after a frame has run, which gives the requested load its turn.
  runner.Step();
  EXPECT_EQ(runner.engine().Scenes().ActiveSceneIndex(), kOnlineGameScene);
}

TEST(FriendCode, IsTheNumberWithoutLeadingZeros) {
  // A fixed seed makes the 2000 draws the same on each run, so a failing code can be reproduced.
  RandomSource random(3);
  for (int i = 0; i < 2000; ++i) {
    const std::string code = NetworkManager::DrawFriendCode(random);
    // Comes first because the next line reads the first character.
    ASSERT_FALSE(code.empty());
    // A lone "0" is a valid code; a longer one starting with 0 is not.
    EXPECT_TRUE(code == "0" || code[0] != '0') << code;
    EXPECT_LT(std::stoi(code), 999999);
  }
}

// The list holds the names already taken. The number starts at 2 and moves past names in use, so
// with "JohnDoe 2" taken the result is "JohnDoe 3". An empty name that collides with another empty
// one becomes "Player 2".
TEST(DistinctName, TheSecondOfTwoEqualNamesTakesANumber) {
  EXPECT_EQ(DistinctName("JohnDoe", {"JohnDoe"}), "JohnDoe 2");
  EXPECT_EQ(DistinctName("JohnDoe", {"JohnDoe", "JohnDoe 2"}), "JohnDoe 3");
  EXPECT_EQ(DistinctName("Anna", {"Bea"}), "Anna");
  EXPECT_EQ(DistinctName("", {""}), "Player 2");
}

}  // namespace
}  // namespace mb
