#pragma once
// The console and the traffic window drawn with Dear ImGui during the engine's GUI pass (the
// ImGui layer has begun its frame then). Lend it to the engine with LendDiagnosticsGui.

#include <memory>

#include "diagnostics/DiagnosticsGui.h"

namespace mb {

std::shared_ptr<IDiagnosticsGui> CreateImGuiDiagnostics();

}  // namespace mb
