// Quick match from the main menu of three headless programs through the real room server: the
// first two who press it are paired into one online match; the third, whom nobody joins, falls
// back to the invented opponent when its (shortened) delay has passed.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ServerProcess.h"
#include "net/EnetMultiplayerClient.h"
#include "online/NetworkManager.h"
#include "scenes/SinglePlayerScene.h"
#include "ui/MenuFlowSupport.h"
#include "ui/UI_MainMenue.h"

namespace mb {
namespace {

namespace n = menu_names;
using test::MenuProgram;

class QuickMatchMenu : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Log(); }

  // A program at its play page, connected to the server through the real client.
  MenuProgram& Device(const std::string& name) {
    folders.push_back(std::make_unique<test::TempFolder>());
    programs.push_back(std::make_unique<MenuProgram>(programs.size() + 31, folders.back()->Path()));
    MenuProgram& p = *programs.back();
    LendMultiplayerClient(p.engine(), CreateEnetMultiplayerClient("127.0.0.1", server.Port()));
    p.Start();
    p.Shown(n::kNameField)->GetComponent<UIInputField>()->Type(name);
    p.Press(n::kSaveName);
    EXPECT_TRUE(StepUntil([&] { return p.Scene() == kMainMenuScene; }));
    p.runner.Step();
    p.Press(n::kPlay);
    return p;
  }

  // Steps every program until done() holds; false after `seconds` of real time.
  bool StepUntil(const std::function<bool()>& done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto& p : programs) p->runner.Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  ServerProcess server{MARBLETON_SERVER_BIN, {"--peer-timeout-ms", "1000"}, "info"};
  std::vector<std::unique_ptr<test::TempFolder>> folders;
  std::vector<std::unique_ptr<MenuProgram>> programs;
};

TEST_F(QuickMatchMenu, TwoSearchersArePairedIntoOneMatchAndAThirdFallsBackOnTime) {
  MenuProgram& ann = Device("Ann");
  MenuProgram& ben = Device("Ben");
  ann.Press(n::kQuickMatch);
  ASSERT_TRUE(StepUntil([&] { return NetworkManager::Instance(ann.engine())->Client()->InLobby(); }));
  ben.Press(n::kQuickMatch);
  ASSERT_TRUE(StepUntil([&] { return ann.Scene() == kOnlineGameScene && ben.Scene() == kOnlineGameScene; }))
      << "the two searchers were not paired";
  EXPECT_EQ(NetworkManager::Instance(ann.engine())->OpponentPlayer.NickName, "Ben");
  EXPECT_EQ(NetworkManager::Instance(ben.engine())->OpponentPlayer.NickName, "Ann");

  MenuProgram& cleo = Device("Cleo");
  cleo.Find<UI_MainMenue>()->PlayerSearchDummyDelay = 20.0f;
  cleo.Press(n::kQuickMatch);
  const float pressed = cleo.engine().Time().time;
  ASSERT_TRUE(StepUntil([&] { return NetworkManager::Instance(cleo.engine())->QuickMatchSearching(); }));
  ASSERT_TRUE(StepUntil([&] { return cleo.Scene() == kDummyClientScene; }, 30)) << "the fallback never came";
  const float waited = cleo.engine().Time().time - pressed;
  EXPECT_GE(waited, 20.0f);
  EXPECT_LE(waited, 40.0f + 1.0f);
  EXPECT_FALSE(NetworkManager::Instance(cleo.engine())->QuickMatchSearching()) << "the search ends with the fallback";
  EXPECT_EQ(ann.Scene(), kOnlineGameScene) << "nobody else was drawn into the pair";
}

}  // namespace
}  // namespace mb
