#pragma once
// The on-screen log console: every line of the program's log with a coloured kind prefix, the
// last 24 of them in a scrolling box across the lower third of the screen, and four buttons in
// the top left corner (show the box, follow new lines, clear, delete every stored setting).
// One per engine; it survives scene changes.

#include <deque>
#include <optional>
#include <string>

#include "diagnostics/DiagnosticsGui.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace mb {

// How one kind of GUI element looks; the console's drawing reads these.
struct GuiStyle {
  Color background{0.08f, 0.08f, 0.10f, 0.85f};
  Color text{0.92f, 0.92f, 0.92f, 1.0f};
};

struct GuiSkin {
  GuiStyle box;
  GuiStyle ConsoleLine{{0, 0, 0, 0}, {0.92f, 0.92f, 0.92f, 1.0f}};  // the "ConsoleStyle" of each line
};

class CorvaneDebugConsole : public Component {
 public:
  static constexpr std::size_t kMaxLines = 24;

  // The console of this engine: the registered one, else one found in the scene, else a new
  // object "DebugConsoleController" with a console.
  static CorvaneDebugConsole& instance(Engine& engine);
  static bool isVisible(Engine& engine) { return instance(engine).visible; }
  static void setVisible(Engine& engine, bool shown) { instance(engine).visible = shown; }
  static void Log(Engine& engine, const std::string& message) { instance(engine).AddMessage(message); }

  void Awake() override;
  void OnDestroy() override;
  void OnGUI() override;
  bool HasUpdate() const override { return false; }
  bool HasGUI() const override { return true; }

  void AddMessage(const std::string& message);
  // One line of the engine's log, while the console is enabled.
  void CaptureLog(const std::string& condition, const std::string& stacktrace, LogType type);
  void InitStyle();

  void button_ToggleDebug() { visible = !visible; }
  void button_ToggleAutoScroll() { AutoScroll = !AutoScroll; }
  void button_ClearOutput() { Output.clear(); }
  // Deletes every stored setting: the settings file is left empty, nothing else is touched.
  void button_DeletePlayerPrefs();

  // The box in GUI pixels of a screen of that size (integer pixels, as the layout rules say).
  GuiRect BoxRect(int screenWidth, int screenHeight) const;

  int borderOffset = 10;
  Vector2 scrollPosition;
  int MaxMessageLength = 12000;
  int MaxOutputLength = 160000;
  GuiSkin ConsoleSkin;
  std::optional<GuiStyle> ConsoleStyle;
  bool visible = true;
  bool AutoScroll = true;
  bool NewLineAdded = false;
  std::deque<std::string> Output;

 private:
  int subscription_ = 0;
};

}  // namespace mb
