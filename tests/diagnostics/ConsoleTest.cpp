// The log console on a headless engine: it takes every line of the log with its prefix, keeps
// the last 24, follows new lines only with automatic scrolling, survives scene loads, and its
// settings button empties the real settings file in a temporary folder and touches nothing else.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "ScriptedGui.h"
#include "diagnostics/CorvaneDebugConsole.h"
#include "engine/FileSettingsStore.h"
#include "platform/headless/Headless.h"
#include "support/TempFolder.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Runs the console on a headless engine with a scripted GUI in place of a window. Log lines reach
// the console as soon as they are written, while button clicks are queued in the GUI and take
// effect when the next step draws the console. Each test therefore queues a click, steps once and
// then looks at the console's fields. The console has to exist before the lines a test wants to
// see, and the first call of Console() creates it.
class ConsoleTest : public ::testing::Test {
 protected:
  // The scenes are only registered here; nothing is loaded until a test asks for it. Each leaves
  // one named object behind, by which a test can tell which scene is present.
  ConsoleTest() {
    runner.engine().Log().SetStandardErrorSink(false);
    LendDiagnosticsGui(runner.engine(), gui);
    runner.engine().Scenes().RegisterScene(1, "One", [](Engine& e) { e.World().Create("SceneOne"); });
    runner.engine().Scenes().RegisterScene(2, "Two", [](Engine& e) { e.World().Create("SceneTwo"); });
  }

  CorvaneDebugConsole& Console() { return CorvaneDebugConsole::instance(runner.engine()); }

  HeadlessRunner runner;
  // Declared after the runner, yet ready in time: members are initialised before the constructor's
  // body lends it out.
  std::shared_ptr<test::ScriptedGui> gui = std::make_shared<test::ScriptedGui>();
};

TEST_F(ConsoleTest, TheFirstUseMakesTheControllerObjectAndEveryLogLineArrivesWithItsPrefix) {
  CorvaneDebugConsole& console = Console();
  EXPECT_EQ(console.gameObject().name, "DebugConsoleController");
  EXPECT_EQ(&Console(), &console);
  Logger& log = runner.engine().Log();
  log.Info("OnJoinedLobby");
  log.Warning("Connection lost: ConnectionLost");
  log.Error("SetObjectType: Unkown ID: 7");
  log.Write(LogType::Assert, "a");
  log.Write(LogType::Exception, "b");
  // A kind without a prefix is dropped, which is why six writes leave five lines.
  log.Write(static_cast<LogType>(9), "no kind of ours");
  ASSERT_EQ(console.Output.size(), 5u);
  EXPECT_EQ(console.Output[0], "<color=#58FA58>Output: </color>OnJoinedLobby\n");
  EXPECT_EQ(console.Output[1], "<color=#FFFF00>Warning: </color>Connection lost: ConnectionLost\n");
  EXPECT_EQ(console.Output[2], "<color=red>Error: </color>SetObjectType: Unkown ID: 7\n");
  EXPECT_EQ(console.Output[3], "<color=red>Assert: </color>a\n");
  EXPECT_EQ(console.Output[4], "<color=red>Exception: </color>b\n");
}

TEST_F(ConsoleTest, TheTwentyFifthMessagePushesOutTheFirst) {
  CorvaneDebugConsole& console = Console();
  // Text passed straight to the console's own Log gets neither prefix nor line break, unlike lines
  // that come through the engine's log.
  for (int i = 1; i <= 25; ++i) CorvaneDebugConsole::Log(runner.engine(), "line " + std::to_string(i));
  ASSERT_EQ(console.Output.size(), CorvaneDebugConsole::kMaxLines);
  EXPECT_EQ(console.Output.front(), "line 2");
  EXPECT_EQ(console.Output.back(), "line 25");
  // One character over the limit: the message is cut to 12000 and the dots are added on top. It
  // still counts as a single line.
  CorvaneDebugConsole::Log(runner.engine(), std::string(12001, 'x'));
  EXPECT_EQ(console.Output.size(), CorvaneDebugConsole::kMaxLines);
  EXPECT_EQ(console.Output.back(), std::string(12000, 'x') + "...");
}

TEST_F(ConsoleTest, ASecondConsoleStaysSilentSoEveryLineArrivesOnce) {
  CorvaneDebugConsole& first = Console();
  // The first console already exists, so this one switches itself off on being added and leaves
  // the log to the first.
  auto& second = runner.engine().World().Create("SceneConsole").AddComponent<CorvaneDebugConsole>();
  runner.engine().Log().Info("once");
  EXPECT_EQ(&Console(), &first);
  EXPECT_EQ(first.Output.size(), 1u);
  EXPECT_TRUE(second.Output.empty());
  EXPECT_FALSE(second.enabled);
}

TEST_F(ConsoleTest, ADisabledConsoleHearsNothing) {
  CorvaneDebugConsole& console = Console();
  console.enabled = false;
  runner.engine().Log().Info("unheard");
  EXPECT_TRUE(console.Output.empty());
}

TEST_F(ConsoleTest, AfterClearOutputTheNextMessageIsTheOnlyLine) {
  CorvaneDebugConsole& console = Console();
  CorvaneDebugConsole::Log(runner.engine(), "old");
  runner.Step();
  // Clicks wait in a list, and the console reads this one during the next step.
  gui->consoleClicks.push_back({.ClearOutput = true});
  runner.Step();
  EXPECT_TRUE(console.Output.empty());
  CorvaneDebugConsole::Log(runner.engine(), "new");
  EXPECT_EQ(console.Output, (std::deque<std::string>{"new"}));
}

TEST_F(ConsoleTest, NewLinesScrollToTheBottomOnlyWithAutoScrollOn) {
  CorvaneDebugConsole& console = Console();
  runner.Step();
  // 40 is an arbitrary place away from the bottom, so both a jump and staying put can be seen.
  console.scrollPosition = {0.0f, 40.0f};
  CorvaneDebugConsole::Log(runner.engine(), "follow me");
  runner.Step();
  // The console asks for an infinite offset to reach the bottom, whatever the height of the text.
  EXPECT_TRUE(std::isinf(console.scrollPosition.y));
  // The flag is cleared once it has been acted on; otherwise later frames would keep pulling the
  // view down.
  EXPECT_FALSE(console.NewLineAdded);

  gui->consoleClicks.push_back({.ToggleAutoScroll = true});
  runner.Step();
  ASSERT_FALSE(console.AutoScroll);
  console.scrollPosition = {0.0f, 40.0f};
  CorvaneDebugConsole::Log(runner.engine(), "stay");
  runner.Step();
  EXPECT_EQ(console.scrollPosition.y, 40.0f);
}

TEST_F(ConsoleTest, TheButtonsAreDrawnWithTheBoxHiddenAndToggleDebugShowsItAgain) {
  CorvaneDebugConsole& console = Console();
  runner.Step();
  gui->consoleClicks.push_back({.ToggleDebug = true});
  runner.Step();
  EXPECT_FALSE(CorvaneDebugConsole::isVisible(runner.engine()));
  const int passes = gui->consolePasses;
  runner.Step(3);
  // One pass per step even while hidden; without it the button that brings the box back could not
  // be clicked.
  EXPECT_EQ(gui->consolePasses, passes + 3);
  CorvaneDebugConsole::Log(runner.engine(), "while hidden");
  runner.Step();
  EXPECT_TRUE(console.NewLineAdded) << "a hidden box does not scroll";
  gui->consoleClicks.push_back({.ToggleDebug = true});
  runner.Step();
  EXPECT_TRUE(console.visible);
}

TEST_F(ConsoleTest, TheBoxFillsTheLowerThirdInsideTheBorder) {
  // A third of 962 is 320 in whole pixels, so the box starts at 642. The border of 10 is taken off
  // both sides, 541 - 20 = 521, and off the bottom, 320 - 10 = 310.
  const GuiRect box = Console().BoxRect(541, 962);
  EXPECT_EQ(box, (GuiRect{10.0f, 962.0f - 320.0f, 521.0f, 310.0f}));
}

TEST_F(ConsoleTest, ItSurvivesSceneLoadsWithItsLines) {
  runner.engine().Scenes().LoadScene(1);
  runner.Step();
  // Created while scene one is loaded, so the console would vanish with that scene if it belonged
  // to it.
  CorvaneDebugConsole& console = Console();
  CorvaneDebugConsole::Log(runner.engine(), "kept");
  runner.engine().Scenes().LoadScene(2);
  runner.Step(2);
  ASSERT_NE(runner.engine().World().Find("SceneTwo"), nullptr);
  // Shows that the load really removed the old scene's objects, without which the console's
  // survival would prove nothing.
  EXPECT_EQ(runner.engine().World().Find("SceneOne"), nullptr);
  EXPECT_EQ(&Console(), &console);
  EXPECT_EQ(console.Output.front(), "kept");
}

std::string ReadText(const fs::path& file) {
  // Binary mode compares the bytes as they are, with no line ending translated. A file that cannot
  // be opened reads as empty text.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ConsoleTest, PlayerPrefsDeleteEmptiesTheSettingsFileAndTouchesNothingElse) {
  test::TempFolder temp;
  const fs::path folder = temp.Path() / "marbleton";
  FileSettingsStore store(folder);
  store.SetString("MBT2_PlayerName", "Anna");
  store.SetInt("Level", 7);
  store.SetFloat("Marbleton_SFXKey", 1.0f);
  // Neighbours that must stay as they are: a file kept aside earlier, a file of someone else,
  // and the folder above.
  std::map<fs::path, std::string> neighbours{{folder / "settings.json.corrupt-20260101-000000", "{broken"},
                                             {folder / "notes.txt", "mine"},
                                             {temp.Path() / "settings.json", "{\"ints\": {\"Level\": 3}}\n"}};
  // Written after the store has saved its values, because an ofstream creates no folders and the
  // store's folder must exist by now.
  for (const auto& [path, text] : neighbours) std::ofstream(path, std::ios::binary) << text;
  // The engine has to hold this store before the click, since the button empties the settings the
  // engine knows.
  runner.engine().SetSettings(store);

  Console();
  runner.Step();
  gui->consoleClicks.push_back({.DeletePlayerPrefs = true});
  runner.Step();

  // Decoded from the file itself, so values cleared in memory but left on disk would be noticed.
  // No error and no values means that a valid, empty settings file remains.
  const DecodedSettings after = DecodeSettings(ReadText(store.File()));
  EXPECT_TRUE(after.Error.empty()) << after.Error;
  EXPECT_TRUE(after.Values.empty());
  EXPECT_FALSE(store.HasKey("MBT2_PlayerName"));
  for (const auto& [path, text] : neighbours) EXPECT_EQ(ReadText(path), text) << path;
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  // The third neighbour lies one folder up and is not counted here.
  EXPECT_EQ(files, 3u) << "settings.json and its two neighbours, nothing more";
}

}  // namespace
}  // namespace mb
