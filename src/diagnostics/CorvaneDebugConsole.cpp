/*
 * Collects the engine's log lines into a short list of messages and hands itself to the lent GUI
 * layer for drawing. Each engine has one slot naming its active console: Awake claims it and
 * subscribes to the log, and OnDestroy undoes both. Messages are cut and the oldest dropped as
 * they arrive, while OnGUI applies clicks and scrolling.
 */
#include "diagnostics/CorvaneDebugConsole.h"

#include <limits>
#include <memory>

#include "diagnostics/ConsoleText.h"
#include "engine/Engine.h"

namespace mb {
namespace {

// The console of one engine, the `s_Instance` of the game's design.
struct ConsoleSlot {
  CorvaneDebugConsole* s_Instance = nullptr;
};

ConsoleSlot& Slot(Engine& engine) {
  if (auto* slot = engine.FindService<ConsoleSlot>()) return *slot;
  return engine.SetService(std::make_shared<ConsoleSlot>());
}

}  // namespace

CorvaneDebugConsole& CorvaneDebugConsole::instance(Engine& engine) {
  ConsoleSlot& slot = Slot(engine);
  if (!slot.s_Instance) slot.s_Instance = engine.World().FindObjectOfType<CorvaneDebugConsole>();
  // Relies on Awake running inside AddComponent: it fills the slot that the next line
  // dereferences.
  if (!slot.s_Instance) engine.World().Create("DebugConsoleController").AddComponent<CorvaneDebugConsole>();
  return *slot.s_Instance;
}

void CorvaneDebugConsole::Awake() {
  ConsoleSlot& slot = Slot(engine());
  // One console per program: a scene that brings its own while one lives keeps it silent.
  if (slot.s_Instance && slot.s_Instance != this) {
    // Returning here also leaves subscription_ at 0, so a silent console has nothing to
    // unsubscribe later.
    enabled = false;
    return;
  }
  slot.s_Instance = this;
  engine().World().DontDestroyOnLoad(gameObject());
  subscription_ = engine().Log().Subscribe([this](LogType type, const std::string& line) {
    if (enabled) CaptureLog(line, "", type);
  });
}

void CorvaneDebugConsole::OnDestroy() {
  if (subscription_ != 0) engine().Log().Unsubscribe(subscription_);
  // Only the registered console clears the slot, so destroying a silent one leaves the active one
  // in place.
  if (auto* slot = engine().FindService<ConsoleSlot>(); slot && slot->s_Instance == this) slot->s_Instance = nullptr;
}

void CorvaneDebugConsole::AddMessage(const std::string& message) {
  // The limit counts messages, not drawn lines: a captured one holds at least one line break. The
  // colour prefix counts towards MaxMessageLength.
  Output.push_back(TruncateMessage(message, MaxMessageLength));
  while (Output.size() > kMaxLines) Output.pop_front();
  NewLineAdded = true;
}

void CorvaneDebugConsole::CaptureLog(const std::string& condition, const std::string& stacktrace, LogType type) {
  const char* prefix = ConsolePrefix(type);
  if (!prefix) return;
  AddMessage(prefix + condition + "\n" + stacktrace);
}

void CorvaneDebugConsole::InitStyle() {
  // The skin is copied once; later changes to ConsoleSkin.box do not reach a style that is already
  // set.
  if (!ConsoleStyle) ConsoleStyle = ConsoleSkin.box;
}

void CorvaneDebugConsole::button_DeletePlayerPrefs() { engine().Settings().DeleteAll(); }

GuiRect CorvaneDebugConsole::BoxRect(int screenWidth, int screenHeight) const {
  // On a 1920 by 1080 screen with an offset of 10 this gives x 10, y 720, width 1900 and height
  // 350, leaving the same margin at the sides and bottom.
  const int third = screenHeight / 3;
  return {static_cast<float>(borderOffset), static_cast<float>(screenHeight - third),
          static_cast<float>(screenWidth - 2 * borderOffset), static_cast<float>(third - borderOffset)};
}

void CorvaneDebugConsole::OnGUI() {
  IDiagnosticsGui* gui = DiagnosticsGui(engine());
  if (visible) InitStyle();
  const ConsoleClicks clicks = gui ? gui->DrawConsole(*this) : ConsoleClicks{};
  // The box was drawn with the state it had when the pass began; clicks apply after it.
  const bool boxDrawn = visible;
  if (clicks.ToggleDebug) button_ToggleDebug();
  if (clicks.ToggleAutoScroll) button_ToggleAutoScroll();
  if (clicks.ClearOutput) button_ClearOutput();
  if (clicks.DeletePlayerPrefs) button_DeletePlayerPrefs();
  if (boxDrawn && AutoScroll && NewLineAdded) {
    // Infinity asks for the end without knowing the content's height. Clearing the flag lets the
    // developer scroll back until the next message; while the box is hidden the flag waits.
    scrollPosition.y = std::numeric_limits<float>::infinity();
    NewLineAdded = false;
  }
}

}  // namespace mb
