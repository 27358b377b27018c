// Quick match from the main menu of three headless programs through the real room server: the
// first two who press it are paired into one online match; the third, whom nobody joins, falls
// back to the invented opponent when its (shortened) delay has passed.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "net/EnetMultiplayerClient.h"
#include "online/NetworkManager.h"
#include "scenes/SinglePlayerScene.h"
#include "ui/OnlineMenuFixture.h"
#include "ui/UI_MainMenue.h"

namespace mb {
namespace {

namespace n = menu_names;
using test::MenuProgram;

// Drives quick match through the real menus, room server and fallback timer, then checks the
// waited-time text as a plain function. Device() leaves a program at the play page, a press starts
// its search, and StepUntil runs every program made so far, so devices already in a match keep
// playing while a later one searches. Two clocks are in use: StepUntil gives up after real
// seconds, while the waits under test are measured in engine time, which advances with the steps.
class QuickMatchMenu : public test::OnlineMenuFixture {
 protected:
  // Seeds count up from 31 within a test, so Ann, Ben and Cleo get 31, 32 and 33.
  QuickMatchMenu() : OnlineMenuFixture(31) {}
};

TEST_F(QuickMatchMenu, TwoSearchersArePairedIntoOneMatchAndAThirdFallsBackOnTime) {
  MenuProgram& ann = Device("Ann");
  MenuProgram& ben = Device("Ben");
  ann.Press(n::kQuickMatch);
  // Ben may press only once Ann's client is in the lobby, which fixes who searches first.
  ASSERT_TRUE(StepUntil([&] { return NetworkManager::Instance(ann.engine())->Client()->InLobby(); }));
  ben.Press(n::kQuickMatch);
  ASSERT_TRUE(StepUntil([&] { return ann.Scene() == kOnlineGameScene && ben.Scene() == kOnlineGameScene; }))
      << "the two searchers were not paired";
  EXPECT_EQ(NetworkManager::Instance(ann.engine())->OpponentPlayer.NickName, "Ben");
  EXPECT_EQ(NetworkManager::Instance(ben.engine())->OpponentPlayer.NickName, "Ann");

  MenuProgram& cleo = Device("Cleo");
  // Set before the press, so the search starts with the shortened delay.
  cleo.Find<UI_MainMenue>()->PlayerSearchDummyDelay = 20.0f;
  cleo.Press(n::kQuickMatch);
  const float pressed = cleo.engine().Time().time;
  ASSERT_TRUE(StepUntil([&] { return NetworkManager::Instance(cleo.engine())->QuickMatchSearching(); }));
  ASSERT_TRUE(StepUntil([&] { return cleo.Scene() == kDummyClientScene; }, 30)) << "the fallback never came";
  const float waited = cleo.engine().Time().time - pressed;
  EXPECT_GE(waited, 20.0f);
  // The fallback may come between 20 s and 41 s: the delay set above, up to twice that, plus one
  // second of slack.
  EXPECT_LE(waited, 40.0f + 1.0f);
  EXPECT_FALSE(NetworkManager::Instance(cleo.engine())->QuickMatchSearching()) << "the search ends with the fallback";
  EXPECT_EQ(ann.Scene(), kOnlineGameScene) << "nobody else was drawn into the pair";
}

TEST_F(QuickMatchMenu, ALoneSearcherSeesTheTimeWaitedAndNoRoomListHint) {
  MenuProgram& dora = Device("Dora");
  dora.Press(n::kQuickMatch);
  const float pressed = dora.engine().Time().time;
  auto waited = [&] { return dora.Shown("SearchingWaited")->GetComponent<UIText>()->text; };
  EXPECT_EQ(waited(), "Waited 0:00");
  // Half a second past 65 keeps the reading clear of a change of digit: 65.5 s is one minute and 5
  // whole seconds.
  ASSERT_TRUE(StepUntil([&] { return dora.engine().Time().time >= pressed + 65.5f; }, 30));
  EXPECT_EQ(waited(), "Waited 1:05");
  for (const auto& object : dora.engine().World().Objects()) {
    // Only labels on screen count; a hidden page may still hold the hint.
    if (const UIText* label = object->GetComponent<UIText>(); label && object->ActiveInHierarchy()) {
      EXPECT_EQ(label->text.find("room list"), std::string::npos) << "a searcher is in nobody's room list";
    }
  }
}

TEST(QuickMatchWaited, CountsMinutesAndSeconds) {
  EXPECT_EQ(UI_MainMenue::WaitedText(0.4f), "Waited 0:00");
  // Fractions are cut, not rounded: 59.9 stays at 0:59. Below, 1042 is 17 * 60 + 22.
  EXPECT_EQ(UI_MainMenue::WaitedText(59.9f), "Waited 0:59");
  EXPECT_EQ(UI_MainMenue::WaitedText(1042.0f), "Waited 17:22");
}

}  // namespace
}  // namespace mb
