#include "diagnostics/Diagnostics.h"

#include "diagnostics/CorvaneDebugConsole.h"
#include "diagnostics/NetStatsWindow.h"
#include "engine/Engine.h"

namespace mb {

Diagnostics AddDiagnostics(Engine& engine, const DiagnosticsOptions& options) {
  Diagnostics out;
  GameObject& object = engine.World().Create("DiagnosticsController");
  engine.World().DontDestroyOnLoad(object);
  out.netStats = &object.AddComponent<NetStatsWindow>();
  // A player never sees it unless they ask for it with Left Shift + Tab.
  out.netStats->statsWindowOn = false;
  if (options.console) out.console = &CorvaneDebugConsole::instance(engine);
  return out;
}

}  // namespace mb
