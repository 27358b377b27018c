// The traffic window on a headless engine, fed by real clients talking through the real server on
// a loopback port: Left Shift + Tab, the placement at the right edge, the statistics switch,
// "Reset" and "To Log", and figures that match a scripted exchange of calls.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ScriptedGui.h"
#include "ServerProcess.h"
#include "diagnostics/NetStatsWindow.h"
#include "net/EnetMultiplayerClient.h"
#include "online/NetworkManager.h"
#include "platform/headless/Headless.h"

namespace mb {
namespace {

// Each test steps a headless engine holding one NetStatsWindow and checks what the window does to
// its client and what it passes to a scripted GUI. That GUI records every pass and returns queued
// clicks, so a click takes effect in the step after it is queued. Tests usually hand the window
// client a directly; only the scripted exchange connects both clients, through Meet(), and then
// relies on Until() to service them while the engine steps.
class NetStatsWindowTest : public ::testing::Test {
 protected:
  NetStatsWindowTest() {
    runner.engine().Log().SetStandardErrorSink(false);
    runner.engine().Log().Subscribe([this](LogType, const std::string& line) { log.push_back(line); });
    // The fixture keeps its own pointer to the GUI, to queue clicks and read the last texts.
    LendDiagnosticsGui(runner.engine(), gui);
    window = &runner.engine().World().Create("NetStats").AddComponent<NetStatsWindow>();
  }

  // Services both clients (and steps the engine) until done() holds; false after ten seconds.
  bool Until(const std::function<bool()>& done) {
    // The condition is tested after servicing and stepping, so it sees the results of the same
    // round.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      a->Service();
      b->Service();
      runner.Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }

  // Both clients connected and in one room.
  void Meet() {
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(server.Running()) << server.Log();
    ASSERT_TRUE(a->Connect(kGameVersion) && b->Connect(kGameVersion));
    ASSERT_TRUE(Until([&] { return a->IsConnectedAndReady() && b->IsConnectedAndReady(); }));
    ASSERT_TRUE(a->CreateRoom("512", RoomOptions{}));
    ASSERT_TRUE(Until([&] { return a->InRoom(); }));
    ASSERT_TRUE(b->JoinRoom("512"));
    // Client b being in the room does not mean a has heard of it, so both views are awaited before
    // calls are sent to the others.
    ASSERT_TRUE(Until([&] { return b->InRoom() && a->OtherPlayers().size() == 1; }));
  }

  // Both keys are down for one step and up for the next, so a second call is a new press.
  void PressShiftTab() {
    runner.input.SetKey(Key::LeftShift, true);
    runner.input.SetKey(Key::Tab, true);
    runner.Step();
    runner.input.SetKey(Key::Tab, false);
    runner.input.SetKey(Key::LeftShift, false);
    runner.Step();
  }

  // Members are built in this order: the server must exist before the clients ask for its port.
  ServerProcess server{MARBLETON_SERVER_BIN, {}, "info"};
  std::unique_ptr<RoomClient> a = CreateEnetMultiplayerClient("127.0.0.1", server.Port());
  std::unique_ptr<RoomClient> b = CreateEnetMultiplayerClient("127.0.0.1", server.Port());
  HeadlessRunner runner;
  std::shared_ptr<test::ScriptedGui> gui = std::make_shared<test::ScriptedGui>();
  NetStatsWindow* window = nullptr;
  std::vector<std::string> log;
};

TEST_F(NetStatsWindowTest, ItStartsAtTheRightEdgeShownAndSwitchesTheClientsStatisticsOn) {
  window->client = a.get();
  ASSERT_FALSE(a->TrafficStatsEnabled());
  runner.Step();
  EXPECT_EQ(window->statsRect, (GuiRect{540.0f - 200.0f, 100.0f, 200.0f, 50.0f}));
  EXPECT_TRUE(a->TrafficStatsEnabled());
  EXPECT_EQ(gui->netStatsPasses, 1);
}

TEST_F(NetStatsWindowTest, ShiftTabHidesAndShowsItAndHidingSwitchesTheStatisticsOn) {
  window->client = a.get();
  runner.Step();
  window->statsOn = false;
  runner.Step();
  ASSERT_FALSE(a->TrafficStatsEnabled());
  PressShiftTab();
  EXPECT_FALSE(window->statsWindowOn);
  EXPECT_TRUE(window->statsOn);
  EXPECT_TRUE(a->TrafficStatsEnabled()) << "the switch follows even while the window is hidden";
  // Counted after the window is hidden; three more steps must add no pass.
  const int passes = gui->netStatsPasses;
  runner.Step(3);
  EXPECT_EQ(gui->netStatsPasses, passes);
  PressShiftTab();
  EXPECT_TRUE(window->statsWindowOn);

  // Tab alone, or Shift alone, does nothing.
  runner.input.SetKey(Key::Tab, true);
  runner.Step();
  runner.input.SetKey(Key::Tab, false);
  runner.input.SetKey(Key::LeftShift, true);
  runner.Step(2);
  EXPECT_TRUE(window->statsWindowOn);
}

// The recorded texts start out empty, so this line also proves that a pass took place.
TEST_F(NetStatsWindowTest, WithoutAnyClientItShowsZeros) {
  runner.Step();
  EXPECT_EQ(gui->lastTexts.LineA, "Out    0 | In    0 | Sum    0");
}

TEST_F(NetStatsWindowTest, TheFiguresMatchAScriptedExchangeThroughTheServer) {
  ASSERT_NO_FATAL_FAILURE(Meet());
  window->client = a.get();
  runner.Step();
  // Reset, so the figures count only what follows.
  gui->netStatsClicks.push_back({.Reset = true, .AnyControlChanged = true});
  runner.Step();
  EXPECT_EQ(window->statsRect.height, 100.0f);

  // The counts differ, so swapped directions would show.
  constexpr int kOut = 7;
  constexpr int kIn = 4;
  int received = 0;
  for (int i = 0; i < kOut; ++i) ASSERT_TRUE(a->CallOthers("UpdateSlotSelection", CallArgs{std::int32_t{i}}));
  for (int i = 0; i < kIn; ++i) ASSERT_TRUE(b->CallOthers("UpdateTurn", CallArgs{std::int32_t{i}}));
  struct Counter : IMultiplayerListener {
    int* calls;
    explicit Counter(int* c) : calls(c) {}
    void OnRemoteCall(const RemoteCall&) override { ++*calls; }
  };
  Counter countA(&received);
  int receivedB = 0;
  Counter countB(&receivedB);
  // Neither client is serviced between the sends and this point, so the listeners are in place
  // before Until() starts counting.
  a->SetListener(&countA);
  b->SetListener(&countB);
  ASSERT_TRUE(Until([&] { return received == kIn && receivedB == kOut; }));
  // One more pass without servicing the clients, so the drawn texts and the statistics read next
  // describe the same counts.
  runner.Step();

  const TrafficStats stats = a->GetTrafficStats();
  EXPECT_EQ(stats.MessagesOut, kOut);
  EXPECT_EQ(stats.MessagesIn, kIn);
  // A reference, not a copy: after the "To Log" step below it shows that step's texts.
  const NetStatsTexts& t = gui->lastTexts;
  EXPECT_EQ(t.LineA, "Out    7 | In    4 | Sum   11");
  EXPECT_NE(t.Incoming.find("Calls: 4"), std::string::npos) << t.Incoming;
  EXPECT_NE(t.Outgoing.find("Calls: 7"), std::string::npos) << t.Outgoing;
  // Loopback may still resend under load, so the figure is checked against the client's own count.
  EXPECT_NE(t.Health.find("resent:" + std::to_string(stats.ResentReliableCommands) + " "), std::string::npos) << t.Health;

  window->healthStatsVisible = true;
  gui->netStatsClicks.push_back({.ToLog = true, .AnyControlChanged = true});
  runner.Step();
  ASSERT_FALSE(log.empty());
  const std::string& written = log.back();
  // rfind from position 0 matches only at the start, so this checks the beginning of the entry.
  EXPECT_EQ(written.rfind(t.LineA + "\n" + gui->lastTexts.LineB + "\n", 0), 0u) << written;
  // One line end closes LineC and two stand for the hidden section, which makes three before
  // "ping".
  EXPECT_NE(written.find("\n\n\nping: "), std::string::npos) << "the hidden traffic section leaves two empty lines";
}

TEST_F(NetStatsWindowTest, ItReadsTheNetworkManagersClientWhenGivenNone) {
  // This empties a, so Until() and Meet(), which dereference it, cannot be used from here on.
  auto shared = std::shared_ptr<IMultiplayerClient>(std::move(a));
  LendMultiplayerClient(runner.engine(), shared);
  runner.engine().World().Create("NetworkManager").AddComponent<NetworkManager>();
  runner.Step();
  // The window's own client was never set, so the pointer must come from the manager.
  EXPECT_EQ(window->Client(), shared.get());
  EXPECT_TRUE(shared->TrafficStatsEnabled());
}

}  // namespace
}  // namespace mb
