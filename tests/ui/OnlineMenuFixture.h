#pragma once
// Headless menu programs on one real room server on 127.0.0.1: each device is named, signed in
// and left at the main menu's play page, and all of them are stepped together.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "net/EnetMultiplayerClient.h"
#include "online/NetworkManager.h"
#include "ui/MenuFlowSupport.h"
#include "ui/UI_MainMenue.h"

namespace mb::test {

class OnlineMenuFixture : public ::testing::Test {
 protected:
  // Devices draw their seeds from firstSeed on, so two suites' devices never play alike.
  explicit OnlineMenuFixture(int firstSeed) : firstSeed_(firstSeed) {}

  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Log(); }

  MenuProgram& Device(const std::string& name) {
    folders.push_back(std::make_unique<TempFolder>());
    programs.push_back(std::make_unique<MenuProgram>(programs.size() + firstSeed_, folders.back()->Path()));
    MenuProgram& p = *programs.back();
    LendMultiplayerClient(p.engine(), CreateEnetMultiplayerClient("127.0.0.1", server.Port()));
    p.Start();
    p.Shown(menu_names::kNameField)->GetComponent<UIInputField>()->Type(name);
    p.Press(menu_names::kSaveName);
    EXPECT_TRUE(StepUntil([&] { return p.Scene() == kMainMenuScene; }));
    p.runner.Step();
    p.Press(menu_names::kPlay);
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

  // The server's own peer timeout: no walk needs a vanished client noticed early, and a shorter
  // one closes a device that a loaded machine leaves unscheduled for a second.
  ServerProcess server{MARBLETON_SERVER_BIN, {}, "info"};
  std::vector<std::unique_ptr<TempFolder>> folders;
  std::vector<std::unique_ptr<MenuProgram>> programs;

 private:
  int firstSeed_;
};

}  // namespace mb::test
