// The in-game menu of the single-player scene: the options' switches with their stored values
// and clicks, the exit question, and the rematch rules of both single-player modes.

#include <gtest/gtest.h>

#include "engine/UI.h"
#include "events/GameEventHandler.h"
#include "match/SP_SingleplayerHandler.h"
#include "online/NetworkManager.h"
#include "platform/headless/Headless.h"
#include "profile/GameStatistics.h"
#include "profile/GameStatsLevelXP.h"
#include "scenes/MenuScenes.h"
#include "scenes/SinglePlayerScene.h"
#include "ui/UI_InGame.h"

namespace mb {
namespace {

// Builds the single-player scene and calls the menu's button methods directly, without playing a
// match. MenuScene holds the runner, the scene and the menu; its EndTheMatch puts them in the
// finished state in which rematch answers count. Results are read from the menu's objects, the
// match's flags, the stored settings, the click sounds and the active scene. A scene change is
// looked for after a further Step, so tests step before they read Scene().
constexpr const char* kClick = "SFX/click";

// The dummy flag chooses the opponent: false for the computer, which wants a rematch, true for an
// invented one, which declines after a while. The seed feeds the runner, so each seed gives a
// repeatable run.
struct MenuScene {
  explicit MenuScene(bool dummy = false, std::uint64_t seed = 1) : runner(seed) {
    RegisterMenuScenes(runner.engine());
    // The builder is empty on purpose: a rematch's reload then shows as a changed scene index,
    // without a second game being built.
    runner.engine().Scenes().RegisterScene(kSinglePlayerScene, "SinglePlayerGame", [](Engine&) {});
    scene = BuildSinglePlayerScene(runner.engine());
    // Set before the first Step, so that the scene's first frame already runs with the chosen
    // opponent.
    scene.match->IsDummyClient = dummy;
    runner.Step();
    menu = scene.menu;
    // Drops sounds played while starting, so Clicks counts from zero in each test.
    runner.audio.ClearPlays();
  }
  // The match as the board leaves it when the game-over event has played.
  void EndTheMatch() {
    // Must come before any answer on the panel: while GameDone is false, the rematch buttons only
    // click.
    scene.match->GameDone = true;
    menu->ShowRematchPanel(true);
    runner.Step();
  }
  std::size_t Clicks() const { return runner.audio.PlaysOf(kClick).size(); }
  // Gives -1 until a scene is loaded, since the constructor builds its scene directly; tests use
  // that to show that nothing was loaded.
  int Scene() { return runner.engine().Scenes().ActiveSceneIndex(); }

  HeadlessRunner runner;
  SinglePlayerScene scene;
  SP_UI_InGame* menu = nullptr;
};

TEST(InGameMenu, TurningSoundOnWhileItIsOffMakesNoClickAndIsStoredAtOnce) {
  MenuScene s;
  GameStatistics::Instance(s.runner.engine()).ActivateSFX(false);
  // Run after the setting changes, so the marks are brought in line with it.
  s.menu->InitializeOptions();
  ASSERT_TRUE(s.menu->ui_sound->ActiveSelf()) << "the off-mark shows";
  s.menu->button_toggle_sound();
  // The click is judged by the state before the switch: off to on is silent, on to off clicks,
  // which makes one click for the two toggles.
  EXPECT_EQ(s.Clicks(), 0u);
  EXPECT_FALSE(s.menu->ui_sound->ActiveSelf());
  EXPECT_TRUE(GameStatistics::Instance(s.runner.engine()).UseSFX);
  EXPECT_EQ(s.runner.settings.GetInt("Marbleton_SFXKey"), 1);
  s.menu->button_toggle_sound();
  EXPECT_EQ(s.Clicks(), 1u) << "turning it off clicks";
  EXPECT_EQ(s.runner.settings.GetInt("Marbleton_SFXKey"), 0);
}

TEST(InGameMenu, EverySwitchSaysItsStateEitherWay) {
  MenuScene s;
  s.menu->button_toggle_smartmenue();
  s.runner.Step();
  auto label = [&](const char* name) {
    return s.runner.engine().World().Find(name)->GetComponent<UIButton>()->label;
  };
  EXPECT_EQ(label("SoundSwitch"), "Sound: on");
  EXPECT_EQ(label("MusicSwitch"), "Music: on");
  EXPECT_EQ(label("TextSwitch"), "Event texts: on");
  s.menu->button_toggle_sound();
  s.menu->button_toggle_music();
  s.menu->button_ToggleText();
  // Labels are read after a frame, not straight after the toggles.
  s.runner.Step();
  EXPECT_EQ(label("SoundSwitch"), "Sound: off");
  EXPECT_EQ(label("MusicSwitch"), "Music: off");
  EXPECT_EQ(label("TextSwitch"), "Event texts: off");
}

TEST(InGameMenu, MusicSwitchStopsAndStartsTheMusic) {
  MenuScene s;
  GameStatistics::Instance(s.runner.engine()).ActivateBGM(true);
  s.menu->InitializeOptions();
  s.menu->button_toggle_music();
  EXPECT_EQ(s.runner.settings.GetInt("Marbleton_BGMKey"), 0);
  // The mark means off: it is active while the stored value is 0.
  EXPECT_TRUE(s.menu->ui_music->ActiveSelf());
  s.menu->button_toggle_music();
  EXPECT_EQ(s.runner.settings.GetInt("Marbleton_BGMKey"), 1);
}

TEST(InGameMenu, TheEventTextSwitchReachesTheEventQueue) {
  MenuScene s;
  s.menu->button_ToggleText();
  EXPECT_FALSE(s.menu->withText);
  // The menu and the event queue each hold a flag of their own, and one press must change both.
  EXPECT_FALSE(s.menu->gameeventhandler->showText);
  s.menu->button_ToggleText();
  EXPECT_TRUE(s.menu->gameeventhandler->showText);
}

TEST(InGameMenu, RematchAnswersBeforeTheEndOnlyClick) {
  MenuScene s;
  s.menu->button_Request_Rematch();
  s.menu->button_Decline_Rematch();
  EXPECT_EQ(s.Clicks(), 2u);
  EXPECT_FALSE(s.scene.match->RematchRequestSelf);
  EXPECT_FALSE(s.menu->VoteSelectionSet);
  // A frame in which a wrongly requested load would show.
  s.runner.Step();
  EXPECT_EQ(s.Scene(), -1) << "no scene was loaded";
}

TEST(InGameMenu, TheComputerWantsARematchAndTheRequestReloadsAtOnceKeepingTheTally) {
  MenuScene s;
  GameStatsLevelXP::Instance(s.runner.engine()).LocalWins = 2;
  GameStatsLevelXP::Instance(s.runner.engine()).RemoteWins = 1;
  s.EndTheMatch();
  EXPECT_EQ(s.menu->WinLoseText->text, "2 : 1");
  // The computer's wish is set as the panel opens, so the local request is the second of the two
  // and the reload follows at once.
  EXPECT_TRUE(s.menu->RequestRematchOpponent->ActiveSelf());
  EXPECT_TRUE(s.scene.match->RematchRequestOpponent);
  s.menu->button_Request_Rematch();
  EXPECT_FALSE(s.scene.match->GameDone);
  s.runner.Step();
  EXPECT_EQ(s.Scene(), kSinglePlayerScene);
  EXPECT_EQ(GameStatsLevelXP::Instance(s.runner.engine()).LocalWins, 2);
}

TEST(InGameMenu, ASecondRequestInOneGameOnlyClicks) {
  // An invented opponent has not asked for a rematch, so the first request leaves the panel up and
  // a second one can be made.
  MenuScene s(true);
  s.EndTheMatch();
  s.menu->button_Request_Rematch();
  ASSERT_TRUE(s.menu->RequestRematchLocal->ActiveSelf());
  s.menu->button_Request_Rematch();
  EXPECT_TRUE(s.menu->RequestRematchLocal->ActiveSelf()) << "not toggled back";
  EXPECT_TRUE(s.scene.match->RematchRequestSelf);
  EXPECT_EQ(s.Clicks(), 2u);
}

TEST(InGameMenu, AnInventedOpponentDeclinesFourToSevenSecondsLater) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    MenuScene s(true, seed);
    s.EndTheMatch();
    const float shown = s.runner.engine().Time().time;
    EXPECT_FALSE(s.menu->RequestRematchOpponent->ActiveSelf());
    // At most 480 frames, 8 seconds at 60 a second, which is one second beyond the longest wait
    // allowed.
    s.runner.RunUntil([&] { return s.menu->OpponentDeclined(); }, 60 * 8);
    const float after = s.runner.engine().Time().time - shown;
    // Time moves in whole frames, so both bounds are widened by one frame of 1/60 s.
    EXPECT_GE(after, 4.0f - 1.0f / 60.0f) << "seed " << seed;
    EXPECT_LE(after, 7.0f + 1.0f / 60.0f) << "seed " << seed;
    s.runner.Step();
    EXPECT_EQ(s.Scene(), -1) << "without a local request the player stays on the panel";
  }
}

TEST(InGameMenu, DecliningLeavesForTheMainMenu) {
  MenuScene s;
  s.EndTheMatch();
  s.menu->button_Decline_Rematch();
  // The local answer is enough to leave; the opponent's wish for a rematch does not hold the
  // player back.
  EXPECT_TRUE(s.menu->DeclineRematchLocal->ActiveSelf());
  s.runner.Step();
  EXPECT_EQ(s.Scene(), kMainMenuScene);
}

TEST(InGameMenu, TheExitQuestionLeavesOnlyOnYes) {
  MenuScene s;
  s.menu->button_show_exit_question_toggle();
  EXPECT_TRUE(s.menu->ui_questionquit->ActiveSelf());
  s.menu->button_show_exit_question_toggle();
  EXPECT_FALSE(s.menu->ui_questionquit->ActiveSelf());
  s.runner.Step();
  EXPECT_EQ(s.Scene(), -1);
  // The match has not ended here: the exit question works in mid-game, unlike the rematch answers.
  s.menu->button_show_exit_question_yes();
  s.runner.Step();
  EXPECT_EQ(s.Scene(), kMainMenuScene);
}

}  // namespace
}  // namespace mb
