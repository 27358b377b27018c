// The screen side of the single-player scene, headless: the difficulty panel's buttons start
// the match, the point table opens and closes with its button and follows the multiplier, and
// "Play again" at the end of a match loads a fresh match.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/GameHandler.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "match/ConditionHandler.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "scenes/GameScenes.h"
#include "scenes/GameScreen.h"
#include "scenes/MatchPanels.h"
#include "scenes/SinglePlayerScene.h"
#include "scenes/WavyLabel.h"
#include "ui/MultiplierBadge.h"
#include "ui/UI_InGame.h"
#include "support/ShowingRunner.h"

namespace mb {
namespace {

// Drives the single-player scene through its named objects: a test clicks buttons or sets match
// fields directly, runs frames and reads back labels, positions and active flags. Screen holds one
// scene built straight into the runner's world; the rematch tests register the game scenes and
// load them instead, because they need one scene to follow another. Choosing a strength and
// AddPoints take effect at once, while the multiplier texts and the sliding table need frames, so
// those tests step before they check.
struct Screen {
  Screen() : scene(BuildSinglePlayerScene(runner.engine())) { runner.Step(); }

  UIButton& Button(const std::string& name) {
    GameObject* object = runner.engine().World().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<UIButton>();
  }
  std::string Text(const std::string& name) {
    return runner.engine().World().Find(name)->GetComponent<UIText>()->text;
  }

  // Must stay above scene: members are initialised in the order they are declared, and scene is
  // built from this runner's engine.
  test::ShowingRunner runner;
  SinglePlayerScene scene;
};

TEST(GameScreen, TheDifficultyButtonsStartTheMatchWithTheirStrength) {
  Screen screen;
  EXPECT_FALSE(screen.scene.match->GameReady);
  EXPECT_TRUE(screen.scene.match->DifficultySelectionUI->ActiveSelf());
  screen.Button("DifficultyButton/Expert").Click();
  EXPECT_TRUE(screen.scene.match->GameReady);
  EXPECT_FALSE(screen.scene.match->DifficultySelectionUI->ActiveSelf());
  // The opponent's level label is where the chosen strength becomes visible, so it stands in for
  // the strength itself. The check covers the lower bound of the range.
  const int level = std::stoi(screen.scene.board->RemoteLevelText->text);
  EXPECT_GE(level, 16) << "an expert opponent shows a level of 16 to 19";
}

TEST(GameScreen, ThePointLabelsDigitsBobOneAfterAnotherWhileTheTotalStaysANumber) {
  Screen screen;
  screen.runner.RunFor(1.3f);
  const WaveLook look;
  for (const char* name : {"LocalPlayerScore", "AiPlayerScore"}) {
    // The bobbing lives in letterLift, apart from the text. That list has look.letters entries
    // even while the text is the single digit "0", so a score can grow without the wave being set
    // up again.
    const UIText& label = *screen.runner.engine().World().Find(name)->GetComponent<UIText>();
    EXPECT_EQ(label.text, "0");
    ASSERT_EQ(label.letterLift.size(), static_cast<std::size_t>(look.letters)) << name;
    // Read at the last frame's time: each letter runs half a second behind the one before it.
    const float t = screen.runner.engine().Time().time;
    for (int k = 0; k < look.letters; ++k) {
      const float expected = std::cos(look.speed * t + static_cast<float>(k) * look.step) * look.strength;
      EXPECT_NEAR(label.letterLift[static_cast<std::size_t>(k)], expected, 0.2f) << name << " letter " << k;
    }
    // The loop above would also pass if look.step were 0 and the letters moved together; this
    // check rules that out.
    EXPECT_GT(std::fabs(label.letterLift[0] - label.letterLift[1]), 0.5f) << "neighbours are out of step";
  }
}

TEST(GameScreen, ThePointTableOpensWithItsButtonAndFollowsTheMultiplier) {
  Screen screen;
  screen.Button(kDifficultyNormalButton).Click();
  GameObject& panel = *screen.runner.engine().World().Find("PointTablePanel");
  screen.runner.Step(5);
  EXPECT_FALSE(panel.ActiveSelf());
  // The texts are filled in while the panel is still hidden, so the table is right from the moment
  // it opens.
  EXPECT_EQ(screen.Text("PointTableText0"), "150");

  screen.Button("PointTableButton").Click();
  screen.runner.RunFor(2.0f);
  EXPECT_TRUE(screen.scene.board->PointTableActive);
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_GT(panel.transform.localPosition.y, 300.0f) << "the open table stands in view";

  screen.scene.match->ActivePointMultiplyer = 1.25f;
  screen.runner.Step();
  // Base points times 1.25, with halves rounded to even: 150 gives 187.5 and shows 188, 70 gives
  // 87.5 and shows 88, but 10 gives 12.5 and shows 12. Plain rounding up would make the last one
  // 13.
  const char* expected[] = {"188", "125", "88", "50", "38", "25", "12"};
  for (int code = 0; code < 7; ++code) {
    EXPECT_EQ(screen.Text("PointTableText" + std::to_string(code)), expected[code]) << "type " << code;
  }

  screen.Button("PointTableButton").Click();
  screen.runner.RunFor(3.0f);
  EXPECT_FALSE(panel.ActiveSelf()) << "the closed table slides away and hides";
}

TEST(GameScreen, TheGoalShowsTheWinLinesTheLeadAndTheMultiplier) {
  Screen s;
  auto& condition = *s.scene.condition;
  GameObject* localMark = s.runner.engine().World().Find("LeadWinMarkLocal");
  GameObject* remoteMark = s.runner.engine().World().Find("LeadWinMarkRemote");
  ASSERT_TRUE(localMark && remoteMark);
  EXPECT_EQ(localMark->transform.localPosition.x, -condition.IndicatorHalfRange) << "where a 500-point lead ends";
  EXPECT_EQ(remoteMark->transform.localPosition.x, condition.IndicatorHalfRange);

  EXPECT_EQ(s.Text("LeadNumberText"), "") << "level at the start";
  // The totals are set by hand and the AddPoints arguments kept in step with them: 320 - 100 is
  // 220, and later 320 - 400 is -80, just as 220 - 300 is. The label drops the sign, so its colour
  // alone tells who leads.
  s.scene.match->LocalPlayerPoints = 320;
  s.scene.match->RemotePlayerPoints = 100;
  condition.AddPoints(true, 1, 220);
  EXPECT_EQ(s.Text("LeadNumberText"), "220");
  EXPECT_EQ(s.runner.engine().World().Find("LeadNumberText")->GetComponent<UIText>()->color, condition.LocalLeadColor);
  s.scene.match->RemotePlayerPoints = 400;
  condition.AddPoints(false, 1, 300);
  EXPECT_EQ(s.Text("LeadNumberText"), "80");
  EXPECT_EQ(s.runner.engine().World().Find("LeadNumberText")->GetComponent<UIText>()->color, condition.RemoteLeadColor);

  s.runner.Step();
  EXPECT_EQ(s.Text("MultiplierBadgeText"), "\u00d71.0");
  s.scene.match->ActivePointMultiplyer = 1.84f;
  s.runner.Step();
  EXPECT_EQ(s.Text("MultiplierBadgeText"), "\u00d71.8") << "the run that pays more says why";
  // 2.25 is exact in binary, so it is a true tie between 2.2 and 2.3, and the even digit wins.
  // Huge values stop at 99.9, which keeps the badge's text short.
  EXPECT_EQ(MultiplierBadge::Text(2.25f), "\u00d72.2") << "halves to even";
  // A multiplier an opponent's device sent may be any finite positive number.
  EXPECT_EQ(MultiplierBadge::Text(5.07e31f), "\u00d799.9");
  s.scene.match->ActivePointMultiplyer = 5.07e31f;
  s.runner.Step();
  EXPECT_EQ(s.Text("MultiplierBadgeText"), "\u00d799.9");
}

TEST(GameScreen, TheDifficultyChooserGoesBackWithItsButtonAndWithEscape) {
  for (const bool escape : {false, true}) {
    Screen s;
    s.runner.engine().Scenes().RegisterScene(kMainMenuScene, "MainMenu", [](Engine& e) { e.World().Create("Menu"); });
    // The chooser has to be open at this point, or leaving it would prove nothing.
    ASSERT_TRUE(s.runner.engine().World().Find(kDifficultyNormalButton)->ActiveInHierarchy());
    if (escape) {
      // The key is held for one frame and then released, so the scene sees a single press.
      s.runner.input.SetKey(Key::Escape, true);
      s.runner.Step();
      s.runner.input.SetKey(Key::Escape, false);
    } else {
      s.Button(kDifficultyBackButton).Click();
    }
    s.runner.Step(2);
    EXPECT_EQ(s.runner.engine().Scenes().ActiveSceneIndex(), kMainMenuScene) << (escape ? "Escape" : "Back");
  }
}

TEST(GameScreen, ARematchKeepsTheChosenStrengthAndTheMenuAsksAgain) {
  test::ShowingRunner runner;
  RegisterGameScenes(runner.engine(), {});
  // Loads the scene anew and returns the handler found in it. A handler from an earlier load
  // belongs to the scene left behind, so the test reads each one before it loads again.
  auto load = [&] {
    runner.engine().Scenes().LoadScene(kSinglePlayerScene);
    runner.Step(2);
    return runner.engine().World().FindObjectOfType<SP_SingleplayerHandler>();
  };
  SP_SingleplayerHandler* first = load();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->GameReady) << "the first match asks for a strength";
  runner.engine().World().Find("DifficultyButton/Expert")->GetComponent<UIButton>()->Click();
  SP_SingleplayerHandler* rematch = load();
  EXPECT_TRUE(rematch->GameReady) << "a rematch keeps the strength chosen before";
  EXPECT_FALSE(rematch->DifficultySelectionUI->ActiveSelf());
  // The chosen strength is kept for the engine, not the scene, which is why it survives the second
  // load and has to be cleared explicitly before the third.
  ForgetChosenDifficulty(runner.engine());  // as the main menu's start does
  SP_SingleplayerHandler* fresh = load();
  EXPECT_FALSE(fresh->GameReady) << "a match from the menu asks again";
  EXPECT_TRUE(fresh->DifficultySelectionUI->ActiveSelf());
}

TEST(GameScreen, PlayAgainAtTheEndOfAMatchLoadsAFreshMatch) {
  test::ShowingRunner runner;
  RegisterGameScenes(runner.engine(), {});
  runner.engine().Scenes().LoadScene(kSinglePlayerScene);
  runner.engine().Scenes().EndOfFrame();
  runner.Step();
  auto* menu = runner.engine().World().FindObjectOfType<UI_InGame>();
  auto* match = runner.engine().World().FindObjectOfType<SP_SingleplayerHandler>();
  // The end of a match is set up by hand instead of played: 620 points against none make the local
  // player the winner, which the panel's title is checked for below.
  match->LocalPlayerPoints = 620;
  match->GameDone = true;  // the rematch button answers only a decided match
  menu->ShowRematchPanel(true);
  runner.Step();
  GameObject* again = runner.engine().World().Find(kPlayAgainButton);
  ASSERT_TRUE(again && again->ActiveInHierarchy());
  EXPECT_EQ(runner.engine().World().Find("RematchTitle")->GetComponent<UIText>()->text, "You win!");
  again->GetComponent<UIButton>()->Click();
  runner.Step();
  // Looked up again because match points into the scene that was just replaced. Zero points
  // instead of 620 show that this is a new match.
  auto* fresh = runner.engine().World().FindObjectOfType<SP_SingleplayerHandler>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->LocalPlayerPoints, 0);
  EXPECT_FALSE(runner.engine().World().Find(kPlayAgainButton)->ActiveInHierarchy());
}

// Pictures that show only later (the rematch panel, its buttons in every look, the chat
// bubbles) are drawn when the scene starts, at the size they show at; the scenery's clouds,
// shown at sizes of their own, are not.
TEST(GameScreen, PicturesShownOnlyLaterArePreloadedAtTheirSize) {
  Screen screen;
  const auto* preload = screen.runner.engine().World().FindObjectOfType<SpritePreload>();
  ASSERT_NE(preload, nullptr);
  // Counts entries that agree in both name and size. Expecting exactly 1 therefore catches a
  // picture listed twice as well as one that is absent or listed at another size.
  auto listed = [&](const std::string& name, Vector2 size) {
    return std::count_if(preload->pictures.begin(), preload->pictures.end(), [&](const SpritePreload::Entry& e) {
      return e.sprite.name == name && e.size.x == size.x && e.size.y == size.y;
    });
  };
  EXPECT_EQ(listed("UI/Panel", {900.0f, 1000.0f}), 1) << "the rematch panel, once";
  EXPECT_EQ(listed("UI/Bubble", {400.0f, 150.0f}), 1);
  for (const char* look : kButtonLooks) {
    EXPECT_EQ(listed(look, {360.0f, 140.0f}), 1) << look;
  }
  // Searched by name alone, so a cloud at whatever size would fail the test.
  EXPECT_FALSE(std::any_of(preload->pictures.begin(), preload->pictures.end(),
                           [](const SpritePreload::Entry& e) { return e.sprite.name == "Scene/Cloud"; }));
}

}  // namespace
}  // namespace mb
