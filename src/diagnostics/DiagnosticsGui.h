#pragma once
// The drawing side of the diagnostics windows. The console and the traffic window keep their
// state and rules in the game; a GUI layer lent to the engine draws them on every GUI pass and
// reports what the developer clicked. Without one (headless) nothing is drawn and nothing breaks.

#include <memory>

#include "engine/Math.h"

namespace mb {

class CorvaneDebugConsole;
class Engine;
class NetStatsWindow;
struct NetStatsTexts;

// A rectangle in GUI pixels, origin top left, y down (as immediate-mode GUIs place windows).
struct GuiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const GuiRect&) const = default;
};

struct ConsoleClicks {
  bool ToggleDebug = false;
  bool ToggleAutoScroll = false;
  bool ClearOutput = false;
  bool DeletePlayerPrefs = false;
};

struct NetStatsClicks {
  bool Reset = false;
  bool ToLog = false;
  bool AnyControlChanged = false;  // a toggle flipped or a button was pressed
};

class IDiagnosticsGui {
 public:
  virtual ~IDiagnosticsGui() = default;
  // The GUI layer's screen in its own pixels.
  virtual Vector2 ScreenSize() const = 0;
  // Draws the buttons and, while the console is visible, its box; the developer's scrolling is
  // written back to the console's scrollPosition.
  virtual ConsoleClicks DrawConsole(CorvaneDebugConsole& console) = 0;
  // Draws the window with its toggles bound to the window's fields; the placement the layer
  // ends up with (dragging) is written back to statsRect.
  virtual NetStatsClicks DrawNetStats(NetStatsWindow& window, const NetStatsTexts& texts) = 0;
};

// The platform lends its GUI layer; the engine keeps it as long as it lives.
void LendDiagnosticsGui(Engine& engine, std::shared_ptr<IDiagnosticsGui> gui);
IDiagnosticsGui* DiagnosticsGui(Engine& engine);

}  // namespace mb
