#pragma once
// The developer's windows of a program: one object that survives scene loads and carries the
// traffic window (hidden until Left Shift + Tab) and, when asked for, the log console.

namespace mb {

class CorvaneDebugConsole;
class Engine;
class NetStatsWindow;

struct DiagnosticsOptions {
  bool console = false;  // the log console, shown from the start
};

struct Diagnostics {
  NetStatsWindow* netStats = nullptr;
  CorvaneDebugConsole* console = nullptr;  // null unless asked for
};

// Call right after making the engine, so the console sees every line from the first.
Diagnostics AddDiagnostics(Engine& engine, const DiagnosticsOptions& options);

}  // namespace mb
