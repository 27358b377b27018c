// The program from its first start: the name question, the main menu, a single-player match to
// its end with the experience bar counting through a level, a rematch, leaving, and the menu
// again; the quick match that falls back to an invented opponent who declines the rematch.

#include <gtest/gtest.h>

#include <string>

#include "match/SP_SingleplayerHandler.h"
#include "online/NetworkManager.h"
#include "profile/GameStatsLevelXP.h"
#include "profile/UI_XpHandler.h"
#include "scenes/GameScreen.h"
#include "scenes/InGameScreen.h"
#include "scenes/SinglePlayerScene.h"
#include "scenes/TutorialScene.h"
#include "ui/MenuFlowSupport.h"
#include "ui/StartScript.h"
#include "ui/UI_InGame.h"
#include "ui/UI_MainMenue.h"

namespace mb {
namespace {

namespace n = menu_names;
using test::MenuProgram;

// Plays the program through as a person would, from the first start over the menus into matches
// and back, with the autopilot moving for the local side. StartToMenu answers the name question
// and PlayToTheRematchPanel runs a match until its closing panel shows; the tests join these with
// button presses. Long waits cost only simulated frames, so a search of many minutes or a whole
// match can be run out. State that must outlast a scene or a program is checked through the
// statistics, the network manager and the settings store.
constexpr const char* kWelcome = "SFX/Voices/welcome_to_marbleton";

// From program start to the main menu, answering the name question on a first run.
void StartToMenu(MenuProgram& program, const std::string& name) {
  program.Start();
  GameObject* field = program.Shown(n::kNameField);
  ASSERT_NE(field, nullptr) << "a first start asks for the name";
  field->GetComponent<UIInputField>()->Type(name);
  program.Press(n::kSaveName);
  ASSERT_TRUE(program.RunUntilScene(kMainMenuScene, 10.0f));
  program.runner.Step();
}

// Plays the running single-player match to its end and waits for the experience bar.
SP_UI_XpHandler& PlayToTheRematchPanel(MenuProgram& program) {
  SP_SingleplayerHandler* match = program.Find<SP_SingleplayerHandler>();
  EXPECT_NE(match, nullptr);
  // The limit of 216000 frames is one simulated hour at 60 frames a second. EXPECT is used because
  // an ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(program.runner.RunUntil([&] { return match->GameDone; }, 60 * 60 * 60)) << "the match ends";
  EXPECT_TRUE(program.RunUntilShown("RematchPanel", 20.0f));
  return *program.Find<SP_UI_XpHandler>();
}

TEST(MenuFlow, FirstStartToAMatchAndItsRematchAndBackToTheMenu) {
  test::TempFolder folder;
  MenuProgram program(21, folder.Path());
  // Stored before the program starts, since progress is read at start-up.
  program.store.SetFloat("XP", 45.0f);  // five short of level 2: any award climbs a level
  StartToMenu(program, "Ada");
  EXPECT_EQ(program.store.GetString("MBT2_PlayerName"), "Ada");
  EXPECT_EQ(NetworkManager::Instance(program.engine())->localPlayerName, "Ada");
  EXPECT_EQ(GameStatsLevelXP::Instance(program.engine()).xp, 45.0f) << "progress restored at start-up";
  EXPECT_EQ(program.runner.audio.PlaysOf(kWelcome).size(), 1u);

  program.Press(n::kPlay);
  program.Press(n::kSinglePlayer);
  ASSERT_TRUE(program.RunUntilScene(kSinglePlayerScene));
  program.runner.Step();
  program.Press(kDifficultyNormalButton);

  SP_UI_XpHandler& xp = PlayToTheRematchPanel(program);
  ASSERT_TRUE(xp.UpdateBar) << "the bar counts up";
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(program.engine());
  EXPECT_GE(record.level, 2);
  bool passedALevel = false;
  // The label is sampled every frame and the result latched, because a large award may carry the
  // bar past "2" before it stops.
  program.runner.RunUntil([&] {
    passedALevel = passedALevel || xp.ActualLevelText->text == "2";
    return !xp.UpdateBar;
  }, 60 * 4);
  EXPECT_TRUE(passedALevel);
  EXPECT_EQ(program.store.GetFloat("XP"), record.xp) << "the award is stored";
  const int localWins = record.LocalWins;
  const int remoteWins = record.RemoteWins;
  // The program is new and one match has been played, so exactly one side has one win.
  EXPECT_EQ(localWins + remoteWins, 1);
  EXPECT_TRUE(program.Shown("RequestRematchOpponent")) << "the computer always wants a rematch";

  program.Press(kPlayAgainButton);
  program.runner.Step();
  // The index was the same before the rematch and cannot prove a reload; the cleared GameDone and
  // the missing panel below do that.
  EXPECT_EQ(program.Scene(), kSinglePlayerScene);
  EXPECT_FALSE(program.Find<SP_SingleplayerHandler>()->GameDone) << "a fresh scene";
  EXPECT_FALSE(program.Shown("RematchPanel"));
  // The reference was taken before the reload, so the record has to outlive the scene.
  EXPECT_EQ(record.LocalWins + record.RemoteWins, 1) << "the tally stays over a rematch";

  program.runner.Step();
  program.Press(kMenuButton);
  program.Press(kLeaveMatchButton);
  program.Press(kLeaveYesButton);
  program.runner.Step();
  EXPECT_EQ(program.Scene(), kMainMenuScene);
  // A second on the menu gives a wrongly repeated welcome time to be heard.
  program.runner.RunFor(1.0f);
  EXPECT_EQ(program.runner.audio.PlaysOf(kWelcome).size(), 1u) << "the welcome plays once per run";
}

TEST(MenuFlow, ASecondStartAsksNoNameAndKeepsTheLevel) {
  // The folder outlives both programs. The inner block ends the first one before the second opens
  // the same settings, so only what was saved can carry over.
  test::TempFolder folder;
  {
    MenuProgram program(3, folder.Path());
    StartToMenu(program, "");
    GameStatsLevelXP::Instance(program.engine()).xp = 320.0f;
    GameStatsLevelXP::Instance(program.engine()).level = 4;
    // Hands the changed progress to the store; the Save after it puts it into the file the second
    // program reads.
    GameStatsLevelXP::Instance(program.engine()).letsUpdateXP(program.store);
    program.store.Save();
  }
  MenuProgram program(4, folder.Path());
  program.Start();
  EXPECT_EQ(program.Shown(n::kNameField), nullptr) << "an empty name was a name";
  ASSERT_TRUE(program.RunUntilScene(kMainMenuScene, 10.0f));
  EXPECT_EQ(GameStatsLevelXP::Instance(program.engine()).level, 4);
}

TEST(MenuFlow, QuickMatchFallsBackToAnInventedOpponentWhoDeclinesTheRematch) {
  test::TempFolder folder;
  MenuProgram program(8, folder.Path());
  StartToMenu(program, "Bo");
  program.Press(n::kPlay);
  const float pressed = program.engine().Time().time;
  program.Press(n::kQuickMatch);
  EXPECT_TRUE(program.Shown("SearchingForPlayers"));
  const UI_MainMenue* menu = program.Find<UI_MainMenue>();
  // The click happens at the time read just before it, so this difference is exactly the wait that
  // was drawn.
  const float due = menu->DummyClientStartTime - pressed;
  EXPECT_GE(due, 1042.0f);
  EXPECT_LE(due, 2084.0f);
  // The limit of 2100 seconds lies beyond the latest start at 2084, so a timeout means that the
  // fallback never came.
  ASSERT_TRUE(program.RunUntilScene(kDummyClientScene, 2100.0f));
  EXPECT_GE(program.engine().Time().time - pressed, 1042.0f);
  program.runner.Step();
  EXPECT_TRUE(NetworkManager::Instance(program.engine())->IsDummyClient);

  PlayToTheRematchPanel(program);
  const float panel = program.engine().Time().time;
  EXPECT_FALSE(program.Shown("RequestRematchOpponent"));
  // Here the player has asked for a rematch, so the decline that follows leads to the main menu.
  // Without a request the panel would stay open.
  program.Press(kPlayAgainButton);
  EXPECT_EQ(program.Scene(), kDummyClientScene) << "a rematch with an invented opponent is never granted";
  ASSERT_TRUE(program.RunUntilShown("DeclineRematchOpponent", 8.0f));
  const float declined = program.engine().Time().time - panel;
  // The panel is noticed at a frame's end, so 0.05 seconds, three frames, are allowed on either
  // side of the 4 to 7 second wait.
  EXPECT_GE(declined, 4.0f - 0.05f);
  EXPECT_LE(declined, 7.0f + 0.05f);
  ASSERT_TRUE(program.RunUntilScene(kMainMenuScene, 1.0f)) << "the player leaves to the main menu";
  program.runner.Step();
  EXPECT_FALSE(NetworkManager::Instance(program.engine())->IsDummyClient) << "the menu resets the mode";
}

TEST(MenuFlow, ACancelledQuickMatchNeverFallsBack) {
  test::TempFolder folder;
  MenuProgram program(9, folder.Path());
  StartToMenu(program, "Cy");
  program.Press(n::kPlay);
  program.Press(n::kQuickMatch);
  // Far short of the earliest fallback at 1042 seconds, so the search is still waiting when it is
  // cancelled.
  program.runner.RunFor(10.0f);
  program.Press(n::kCancelSearch);
  EXPECT_TRUE(program.Shown(n::kSinglePlayer)) << "back on the play page";
  // Longer than the longest wait of 2084 seconds: a timer that survived the cancel would have
  // fired by now.
  program.runner.RunFor(2100.0f);
  EXPECT_EQ(program.Scene(), kMainMenuScene);
}

TEST(MenuFlow, EveryModeIsReachedFromThePlayPage) {
  test::TempFolder folder;
  MenuProgram program(10, folder.Path());
  StartToMenu(program, "Di");
  program.Press(n::kPlay);
  program.Press(n::kTutorial);
  program.runner.Step();
  EXPECT_EQ(program.Scene(), kTutorialScene);
  // Loaded by hand to save playing the tutorial through; the two steps cover the load and the
  // menu's first frame.
  program.engine().Scenes().LoadScene(kMainMenuScene);  // the tutorial's own end leads back
  program.runner.Step();
  program.runner.Step();
  program.Press(n::kPlay);
  program.Press(n::kWithFriend);
  EXPECT_TRUE(program.Shown(n::kHost)) << "the friends-game page";
  EXPECT_FALSE(program.Shown(n::kSinglePlayer));
}

}  // namespace
}  // namespace mb
