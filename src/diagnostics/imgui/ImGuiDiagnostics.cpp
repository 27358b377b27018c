/*
 * Draws both diagnostic windows in immediate mode: each call builds its window afresh from the
 * object passed in. Button presses go back to the caller as flags, while checkboxes, the window's
 * place and the scroll position are written straight into that object. Between calls only the
 * traffic window's last rectangle is kept, which tells a move by the game from a drag by the user.
 * The draw calls need a current ImGui context; ScreenSize can do without one.
 */
#include "diagnostics/imgui/ImGuiDiagnostics.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "diagnostics/ConsoleText.h"
#include "diagnostics/CorvaneDebugConsole.h"
#include "diagnostics/NetStatsText.h"
#include "diagnostics/NetStatsWindow.h"

namespace mb {
namespace {

ImVec4 ToImGui(const Color& c) { return {c.r, c.g, c.b, c.a}; }

constexpr ImGuiWindowFlags kButtonRowFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                             ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

// One kept message: its markup read into coloured pieces, line by line. The line break the log
// puts before an empty stack trace adds no blank line.
void DrawMessage(const std::string& message, const GuiStyle& line) {
  auto lines = RichTextLines(message);
  // The size check leaves a message that is one empty line its blank row.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  for (const auto& spans : lines) {
    if (spans.empty()) {
      ImGui::NewLine();
      continue;
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
      // Zero spacing joins the pieces, so a change of colour inside a word opens no gap.
      if (i > 0) ImGui::SameLine(0.0f, 0.0f);
      ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(spans[i].Colour.value_or(line.text)));
      ImGui::TextUnformatted(spans[i].Text.c_str(), spans[i].Text.c_str() + spans[i].Text.size());
      ImGui::PopStyleColor();
    }
  }
}

class ImGuiDiagnostics : public IDiagnosticsGui {
 public:
  Vector2 ScreenSize() const override {
    // GetIO needs a context. NetStatsWindow::Start turns to the input's screen size when the width
    // it gets here is not positive.
    if (!ImGui::GetCurrentContext()) return {};
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    return {size.x, size.y};
  }

  ConsoleClicks DrawConsole(CorvaneDebugConsole& console) override {
    ConsoleClicks clicks;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::Begin("##CorvaneDebugButtons", nullptr, kButtonRowFlags);
    clicks.ToggleDebug = ImGui::Button("Toggle Debug");
    clicks.ToggleAutoScroll = ImGui::Button("Toggle AutoScroll");
    clicks.ClearOutput = ImGui::Button("Clear Output");
    clicks.DeletePlayerPrefs = ImGui::Button("PLAYER PREFS DELETe");
    ImGui::End();
    // The box still shows the state from before these clicks, since the caller receives them only
    // on return.
    if (console.visible) DrawBox(console);
    return clicks;
  }

  NetStatsClicks DrawNetStats(NetStatsWindow& window, const NetStatsTexts& texts) override {
    NetStatsClicks clicks;
    GuiRect& rect = window.statsRect;
    // Placed where the game says only when the game moved it; otherwise dragging holds.
    if (!placed_ || !(rect == lastRect_)) ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    placed_ = true;
    ImGui::SetNextWindowSizeConstraints(ImVec2(rect.width, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    // ImGui takes the window's identity from the part after ###, so the visible title can change
    // freely, but two windows need different WindowId values.
    const std::string title = "Messages (shift+tab)###" + std::to_string(window.WindowId);
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
    bool changed = ImGui::Checkbox("buttons", &window.buttonsOn);
    ImGui::SameLine();
    // With |= the checkbox is drawn even when changed is already true; || would skip the call and
    // the box would vanish for that pass.
    changed |= ImGui::Checkbox("health", &window.healthStatsVisible);
    ImGui::SameLine();
    changed |= ImGui::Checkbox("traffic", &window.trafficStatsOn);
    ImGui::TextUnformatted(texts.LineA.c_str());
    ImGui::TextUnformatted(texts.LineB.c_str());
    ImGui::TextUnformatted(texts.LineC.c_str());
    if (window.buttonsOn) {
      changed |= ImGui::Checkbox("stats on", &window.statsOn);
      ImGui::SameLine();
      clicks.Reset = ImGui::Button("Reset");
      ImGui::SameLine();
      clicks.ToLog = ImGui::Button("To Log");
    }
    // The client's summaries are long single lines; they wrap rather than widen the window.
    const float wrap = std::max(rect.width, 240.0f);
    // The checkboxes above have already written these flags, so a section appears in the same pass
    // as its click.
    if (window.trafficStatsOn) Section("Traffic Stats", {&texts.Incoming, &texts.Outgoing}, wrap);
    if (window.healthStatsVisible) Section("Health Stats", {&texts.Health}, wrap);
    ImVec2 at = ImGui::GetWindowPos();
    // Placed at the right edge by its nominal width, it must not hang off the screen once its
    // content made it wider.
    const float right = ImGui::GetIO().DisplaySize.x;
    const float width = ImGui::GetWindowSize().x;
    // At x = 1720 and 260 wide on a 1920 screen, the right edge would be 1980, so x becomes 1660.
    // A window wider than the screen is left alone, as the shift would give it a negative x.
    if (at.x + width > right && width < right) {
      at.x = right - width;
      ImGui::SetWindowPos(at);
    }
    // Drags and the shift above are written back before lastRect_ copies the rectangle, so at the
    // next draw only a change made elsewhere counts as a move. The width is not written back: it
    // stays the minimum the size constraint uses.
    rect.x = at.x;
    rect.y = at.y;
    rect.height = ImGui::GetWindowSize().y;
    lastRect_ = rect;
    ImGui::End();
    clicks.AnyControlChanged = changed || clicks.Reset || clicks.ToLog;
    return clicks;
  }

 private:
  static void Section(const char* title, std::initializer_list<const std::string*> labels, float wrap) {
    ImGui::Separator();
    ImGui::TextDisabled("%s", title);
    // The wrap position counts from the window's left edge, so the cursor's x is added to get a
    // column of the full wrap width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    for (const std::string* label : labels) ImGui::TextUnformatted(label->c_str());
    ImGui::PopTextWrapPos();
  }

  static void DrawBox(CorvaneDebugConsole& console) {
    const Vector2 screen{ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y};
    const GuiRect box = console.BoxRect(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const GuiStyle style = console.ConsoleStyle.value_or(console.ConsoleSkin.box);
    ImGui::SetNextWindowPos(ImVec2(box.x, box.y));
    ImGui::SetNextWindowSize(ImVec2(box.width, box.height));
    // Begin draws the background, so the colours must be pushed before it; both are popped after
    // End.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ToImGui(style.background));
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(style.text));
    ImGui::Begin("Corvane Debug Output", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::BeginChild("##lines");
    ImGui::PushTextWrapPos(0.0f);
    for (const std::string& message : console.Output) DrawMessage(message, console.ConsoleSkin.ConsoleLine);
    ImGui::PopTextWrapPos();
    // An infinite y is a request for the bottom. It is replaced by a finite position once served,
    // so the user can scroll freely until it is set again.
    if (std::isinf(console.scrollPosition.y)) {
      ImGui::SetScrollHereY(1.0f);
      console.scrollPosition.y = ImGui::GetScrollMaxY();
    } else {
      console.scrollPosition = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    }
    // ImGui wants EndChild and End whatever the Begin calls returned, which is why their results
    // go unread.
    ImGui::EndChild();
    ImGui::End();
    ImGui::PopStyleColor(2);
  }

  GuiRect lastRect_;
  bool placed_ = false;
};

}  // namespace

// Each object remembers placement on its own, so a new one places the traffic window again at its
// first draw.
std::shared_ptr<IDiagnosticsGui> CreateImGuiDiagnostics() { return std::make_shared<ImGuiDiagnostics>(); }

}  // namespace mb
