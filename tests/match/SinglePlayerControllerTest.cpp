// The single-player match controller in both modes, on the real scene.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

#include "ai/SP_AITurn.h"
#include "board/GameHandler.h"
#include "engine/UI.h"
#include "match/ConditionHandler.h"
#include "match/SP_DummyClients.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "profile/LocalGameServices.h"
#include "profile/UI_XpHandler.h"
#include "scenes/SinglePlayerScene.h"
#include "ui/UI_InGame.h"

namespace mb {
namespace {

// The runner is declared before the scene because members are initialised in that order and the
// scene is built on the runner's engine. The mode is set before a test takes its first step.
struct Scene {
  explicit Scene(std::uint64_t seed, bool dummy = false) : runner(seed), scene(BuildSinglePlayerScene(runner.engine())) {
    scene.match->IsDummyClient = dummy;
  }
  HeadlessRunner runner;
  SinglePlayerScene scene;
};

TEST(SinglePlayerController, DifficultyModeWaitsForAChoiceWithBoardAndPreviewShown) {
  Scene s(1);
  // Five seconds pass without a choice, so a match that started by itself or a multiplier that
  // kept growing would show below.
  s.runner.RunFor(5.0f);
  const SP_SingleplayerHandler& match = *s.scene.match;
  EXPECT_FALSE(match.GameReady);
  EXPECT_FALSE(match.MyTurn);
  EXPECT_FALSE(s.scene.board->CurrentObject);
  EXPECT_EQ(match.PreviewBlocks.size(), 3u);
  const auto codes = s.scene.board->BoardCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), -1), 0);
  EXPECT_FALSE(MatchFlow::CheckFieldCombos(match.FieldCubeTypeList)) << "a starting board holds no run";
  EXPECT_EQ(match.PointMultiplyer, 1.0f) << "the multiplier waits too";
  EXPECT_EQ(match.Players[1], "JohnDoe");
  EXPECT_EQ(s.scene.aiName->text, "JohnDoe");
}

TEST(SinglePlayerController, ChosenDifficultyStartsTheLocalTurnWithTheFrontBlock) {
  Scene s(2);
  s.runner.Step();
  SP_SingleplayerHandler& match = *s.scene.match;
  // Both types are noted before the choice, because starting the match shifts the queue: the front
  // block becomes the current one, the second moves to the front and a new one fills the third
  // place.
  const int front = match.PreviewBlocks.front()->ObjectTypeAsInt;
  const int second = match.PreviewBlocks[1]->ObjectTypeAsInt;
  match.SetDiffuculty(0.85f);
  EXPECT_TRUE(match.GameReady);
  EXPECT_TRUE(match.MyTurn);
  EXPECT_EQ(s.scene.ai->DifficultyFactor, 0.85f);
  ASSERT_TRUE(s.scene.board->CurrentObject);
  EXPECT_EQ(s.scene.board->CurrentObject->ObjectTypeAsInt, front);
  EXPECT_EQ(match.PreviewBlocks.size(), 3u) << "a new block joins the back";
  EXPECT_EQ(match.PreviewBlocks.front()->ObjectTypeAsInt, second);
  // The block travels to its slot, so its position is checked only after it has had time to
  // arrive.
  s.runner.RunFor(1.2f);
  EXPECT_EQ(s.scene.board->CurrentObject->transform().Position(), SlotPosition(7)) << "arrived on slot 7";
}

// A difficulty factor with the lowest and highest level that may be shown for it.
struct Band {
  float factor;
  int low;
  int high;
};

TEST(SinglePlayerController, DifficultyShowsALevelFromItsBand) {
  // The factors sit on both sides of each limit, which belongs to the band above: 0.49 shows 1 to
  // 4, 0.5 shows 6 to 9. A factor beyond 1 stays in the top band.
  for (const Band& band : {Band{0.0f, 1, 4}, Band{0.49f, 1, 4}, Band{0.5f, 6, 9}, Band{0.74f, 6, 9},
                           Band{0.75f, 11, 14}, Band{0.99f, 11, 14}, Band{1.0f, 16, 19}, Band{2.0f, 16, 19}}) {
    std::set<int> seen;
    // Forty seeds together must show the whole band. Four different levels between 6 and 9 with
    // both ends seen can only be 6, 7, 8 and 9.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
      Scene s(seed);
      s.runner.Step();
      ASSERT_EQ(s.scene.board->RemoteLevelText->text, kLevelNotChosen) << "no level before the choice";
      s.scene.match->SetDiffuculty(band.factor);
      seen.insert(std::stoi(s.scene.board->RemoteLevelText->text));
    }
    EXPECT_EQ(*seen.begin(), band.low) << band.factor;
    EXPECT_EQ(*seen.rbegin(), band.high) << band.factor;
    EXPECT_EQ(seen.size(), 4u) << band.factor;
  }
}

TEST(SinglePlayerController, InventedOpponentsInTheirOrder) {
  const auto clients = SP_DummyClients::BuiltInClients();
  ASSERT_EQ(clients.size(), 60u);
  const std::vector<std::pair<int, float>> some = {{4, 0.19f}, {21, 0.85f}, {10, 0.58f}, {13, 0.62f},
                                                   {5, 0.32f}, {16, 0.72f}, {11, 0.59f}, {3, 0.17f},
                                                   {4, 0.27f}, {6, 0.37f}};
  // Positions count from zero and pair up with the values above; the failure messages count from
  // one, so position 6 is reported as entry 7.
  const std::size_t at[] = {0, 6, 9, 10, 19, 29, 39, 49, 50, 59};
  for (std::size_t i = 0; i < some.size(); ++i) {
    EXPECT_EQ(clients[at[i]].Level, some[i].first) << "entry " << at[i] + 1;
    EXPECT_FLOAT_EQ(clients[at[i]].DifficultyFactor, some[i].second) << "entry " << at[i] + 1;
  }
  std::set<std::string> nicknames;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    const std::string& name = clients[i].Name;
    EXPECT_GE(clients[i].Level, 3);
    EXPECT_LE(clients[i].Level, 21);
    // The first fifty are nicknames of letters and digits that start with a letter; the last ten
    // are the fixed word followed by a number.
    if (i < 50) {
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(name[0]))) << name;
      // The character is taken as unsigned because std::isalnum is undefined for negative values
      // other than EOF.
      EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c); })) << name;
      EXPECT_EQ(name.rfind("Anomymous", 0), std::string::npos) << name;
      nicknames.insert(name);
    } else {
      // Stops the test if the prefix is missing, since substr(9) below skips exactly its nine
      // letters.
      ASSERT_EQ(name.rfind("Anomymous", 0), 0u) << name;
      const std::string digits = name.substr(9);
      EXPECT_TRUE(digits.size() == 2 || digits.size() == 3) << name;
      EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) << name;
    }
  }
  EXPECT_EQ(nicknames.size(), 50u) << "fifty distinct nicknames";
}

TEST(SinglePlayerController, InventedOpponentPickIsUniform) {
  const auto clients = SP_DummyClients::BuiltInClients();
  RandomSource random(9);
  std::map<std::string, int> picked;
  constexpr int kPicks = 60000;
  for (int i = 0; i < kPicks; ++i) {
    // Counted by name, so two clients sharing a name would merge into one entry and the size check
    // below would fail.
    ++picked[SP_DummyClients::GetRandomClient(clients, random).Name];
  }
  ASSERT_EQ(picked.size(), 60u);
  for (const auto& [name, count] : picked) {
    // 60000 picks over 60 clients give 1000 each. The spread of a fair pick is about 31, so 150
    // leaves ample room.
    EXPECT_NEAR(count, kPicks / 60, 150) << name;
  }
}

// A new scene per seed, each stepped once: no difficulty is chosen, yet the match must be ready
// and its selection panel hidden.
TEST(SinglePlayerController, InventedOpponentModeStartsAtOnceAndTossesForTheFirstTurn) {
  int localStarts = 0;
  constexpr int kMatches = 200;
  for (std::uint64_t seed = 0; seed < kMatches; ++seed) {
    Scene s(seed, true);
    s.runner.Step();
    const SP_SingleplayerHandler& match = *s.scene.match;
    ASSERT_TRUE(match.GameReady);
    localStarts += match.MyTurn ? 1 : 0;
    EXPECT_EQ(match.Players[1], s.scene.aiName->text);
    EXPECT_NE(match.Players[1], "JohnDoe");
    EXPECT_FALSE(s.scene.match->DifficultySelectionUI->ActiveSelf());
    EXPECT_GE(s.scene.ai->DifficultyFactor, 0.17f);
    EXPECT_LE(s.scene.ai->DifficultyFactor, 0.85f);
  }
  // Allows roughly 80 to 120 local starts out of 200.
  EXPECT_NEAR(localStarts / double(kMatches), 0.5, 0.1);
}

TEST(SinglePlayerController, LocalNameFromTheAccountOrAnomymous) {
  std::set<int> numbers;
  for (std::uint64_t seed = 0; seed < 30; ++seed) {
    Scene s(seed);
    s.runner.Step();
    const std::string& name = s.scene.match->Players[0];
    ASSERT_EQ(name.rfind("Anomymous", 0), 0u) << name;
    const int number = std::stoi(name.substr(9));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 998);
    numbers.insert(number);
    EXPECT_EQ(s.scene.localName->text, name);
  }
  // Thirty seeds may repeat a number now and then, but more than twenty different ones show that
  // it varies with the seed.
  EXPECT_GT(numbers.size(), 20u);

  Scene signedIn(1);
  // The name is stored and the services attached before the first step, after which the player's
  // name is read.
  signedIn.runner.settings.SetString("MBT2_PlayerName", "Marble Queen");
  LocalGameServices services(signedIn.runner.settings);
  signedIn.runner.engine().SetGameServices(&services);
  signedIn.runner.Step();
  EXPECT_EQ(signedIn.scene.match->Players[0], "Marble Queen");
}

TEST(SinglePlayerController, MultiplierReachesThreeAndAHalfAfterFiveMinutes) {
  Scene s(4);
  // The lead is divided by this margin, so a huge one keeps it near zero however many points fall.
  s.scene.condition->PointWinDelta = 1.0e9f;  // nobody wins: the match keeps running
  s.runner.Step();
  SP_SingleplayerHandler& match = *s.scene.match;
  match.SetDiffuculty(0.5f);
  // Timed from the choice of difficulty, because the multiplier stands still until then.
  const float start = s.runner.engine().Time().time;
  // The second argument is 18060, one second more than 300 s at 60 frames a second, so the time
  // condition is met first.
  s.runner.RunUntil([&] { return s.runner.engine().Time().time - start >= 300.0f; }, 60 * 301);
  EXPECT_NEAR(match.PointMultiplyer, 3.5f, 0.01f);
  // The multiplier in use is checked only after a turn begins, since that is when it takes over
  // the current value.
  match.SetTurn(match.Players[1]);
  EXPECT_NEAR(match.ActivePointMultiplyer, 3.5f, 0.01f) << "a new turn takes the current multiplier";
}

TEST(SinglePlayerController, EndOfTheMatchOpensTheRematchPanelAndShowsTheExperience) {
  Scene s(1);
  // Checked without a step in between: the panel and the experience bar must be set by the call
  // itself.
  s.scene.match->EndMatch(123);
  EXPECT_TRUE(s.scene.menu->RematchPanelShown());
  EXPECT_EQ(s.scene.xp->AddXP, 123.0f);
  EXPECT_TRUE(s.scene.xp->UpdateBar);
  EXPECT_EQ(s.scene.xp->TargetXP, 123.0f);
}

TEST(SinglePlayerController, ThreeInARowAnywhereIsACombo) {
  // Builds a 5 by 5 board without runs and then overwrites the given cells. An index is 5 * row +
  // column, so 22 is row 4, column 2.
  auto board = [](std::initializer_list<std::pair<int, int>> cells) {
    std::vector<int> codes(25);
    for (int i = 0; i < 25; ++i) {
      // Neighbours differ by 1 along a row and by 2 along a column, so no two adjacent cells match
      // before the overwrite.
      codes[static_cast<std::size_t>(i)] = (i % 5 + 2 * (i / 5)) % 7;  // no three equal in any line
    }
    for (auto [index, code] : cells) {
      codes[static_cast<std::size_t>(index)] = code;
    }
    return codes;
  };
  EXPECT_FALSE(MatchFlow::CheckFieldCombos(board({})));
  EXPECT_TRUE(MatchFlow::CheckFieldCombos(board({{0, 6}, {1, 6}, {2, 6}})));     // row 0, first three
  EXPECT_TRUE(MatchFlow::CheckFieldCombos(board({{22, 6}, {23, 6}, {24, 6}})));  // row 4, last three
  EXPECT_TRUE(MatchFlow::CheckFieldCombos(board({{4, 6}, {9, 6}, {14, 6}})));    // column 4
  EXPECT_TRUE(MatchFlow::CheckFieldCombos(board({{10, 6}, {15, 6}, {20, 6}})));  // column 0, top three
  // Cells 3 and 4 end row 0 and cell 5 begins row 1. Cell 9 already holds 6 as well, which makes
  // only two in column 4, so there is still no run.
  EXPECT_FALSE(MatchFlow::CheckFieldCombos(board({{3, 6}, {4, 6}, {5, 6}}))) << "no wrapping into the next row";
}

}  // namespace
}  // namespace mb
