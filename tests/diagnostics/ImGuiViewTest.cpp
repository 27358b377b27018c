// The Dear ImGui drawing of both windows, run on an ImGui context without a window: the mouse is
// fed to ImGui as the SDL layer would, so the buttons, toggles and dragging are the real ones.

#ifdef MARBLETON_HAS_DIAGNOSTICS_GUI

#include <gtest/gtest.h>

#include <imgui.h>

#include "diagnostics/CorvaneDebugConsole.h"
#include "diagnostics/NetStatsWindow.h"
#include "diagnostics/imgui/ImGuiDiagnostics.h"
#include "platform/headless/Headless.h"

namespace mb {
namespace {

class ImGuiView : public ::testing::Test {
 protected:
  ImGuiView() : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(540.0f, 960.0f);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    runner.engine().Log().SetStandardErrorSink(false);
    LendDiagnosticsGui(runner.engine(), CreateImGuiDiagnostics());
  }
  ~ImGuiView() override { ImGui::DestroyContext(context_); }

  void Frame() {
    ImGui::SetCurrentContext(context_);
    ImGui::NewFrame();
    runner.Step();
    ImGui::Render();
  }

  void Mouse(ImVec2 at, bool down) {
    ImGui::GetIO().MousePos = at;
    ImGui::GetIO().MouseDown[0] = down;
    Frame();
  }

  void Click(ImVec2 at) {
    Mouse(at, false);
    Mouse(at, true);
    Mouse(at, false);
  }

  // The console's n-th button (from 0) in its stack at the top left, with ImGui's default style.
  static ImVec2 ConsoleButton(int n) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float height = ImGui::GetFontSize() + 2.0f * style.FramePadding.y;
    return {style.WindowPadding.x + 10.0f,
            style.WindowPadding.y + static_cast<float>(n) * (height + style.ItemSpacing.y) + height * 0.5f};
  }

  ImGuiContext* context_;
  HeadlessRunner runner;
};

TEST_F(ImGuiView, TheConsolesButtonsDoWhatTheySay) {
  runner.settings.SetString("MBT2_PlayerName", "Anna");
  CorvaneDebugConsole& console = CorvaneDebugConsole::instance(runner.engine());
  Frame();
  runner.engine().Log().Info("hello");
  Frame();
  Click(ConsoleButton(2));  // "Clear Output"
  EXPECT_TRUE(console.Output.empty());
  Click(ConsoleButton(3));  // "PLAYER PREFS DELETe"
  EXPECT_FALSE(runner.settings.HasKey("MBT2_PlayerName"));
  Click(ConsoleButton(1));  // "Toggle AutoScroll"
  EXPECT_FALSE(console.AutoScroll);
  Click(ConsoleButton(0));  // "Toggle Debug"
  EXPECT_FALSE(console.visible);
}

TEST_F(ImGuiView, AFullConsoleOfTheLongestMessagesDrawsOnlyWhatIsInTheBox) {
  CorvaneDebugConsole& console = CorvaneDebugConsole::instance(runner.engine());
  std::string words;
  while (words.size() < 12100) words += "Durschlauf ";
  for (int i = 0; i < 30; ++i) runner.engine().Log().Warning(words);
  Frame();
  Frame();
  ASSERT_EQ(console.Output.size(), CorvaneDebugConsole::kMaxLines);
  // Close to 290 000 characters are kept, but only the lines inside the box become vertices.
  EXPECT_LT(ImGui::GetDrawData()->TotalVtxCount, 60000);
  EXPECT_GT(console.scrollPosition.y, 1000.0f) << "the box follows the newest line";
}

TEST_F(ImGuiView, TheTrafficWindowKeepsWhereItIsDraggedAndItsTogglesAreBound) {
  auto& window = runner.engine().World().Create("NetStats").AddComponent<NetStatsWindow>();
  Frame();
  Frame();
  // At the right edge: wider than its nominal 200 px, it is kept on screen.
  const float x0 = window.statsRect.x;
  ASSERT_LE(x0, 340.0f);
  ASSERT_GT(x0, 200.0f);
  ASSERT_EQ(window.statsRect.y, 100.0f);
  // Grab the title bar and move it 120 px left and 200 px down.
  const ImVec2 grab{window.statsRect.x + 60.0f, window.statsRect.y + 8.0f};
  Mouse(grab, false);
  Mouse(grab, true);
  for (int i = 1; i <= 4; ++i) Mouse({grab.x - 30.0f * static_cast<float>(i), grab.y + 50.0f * static_cast<float>(i)}, true);
  Mouse({grab.x - 120.0f, grab.y + 200.0f}, false);
  Frame();
  EXPECT_EQ(window.statsRect.x, x0 - 120.0f);
  EXPECT_EQ(window.statsRect.y, 300.0f);

  // The first toggle of the row is "buttons"; the window then grows by the button row.
  const float before = window.statsRect.height;
  const ImGuiStyle& style = ImGui::GetStyle();
  const float titleBar = ImGui::GetFontSize() + 2.0f * style.FramePadding.y;
  Click({window.statsRect.x + style.WindowPadding.x + 6.0f, window.statsRect.y + titleBar + style.WindowPadding.y + 8.0f});
  EXPECT_TRUE(window.buttonsOn);
  Frame();
  EXPECT_GT(window.statsRect.height, before);
  EXPECT_EQ(window.statsRect.x, x0 - 120.0f);
}

}  // namespace
}  // namespace mb

#endif
