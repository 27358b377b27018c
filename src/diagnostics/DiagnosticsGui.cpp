/*
 * Keeps the lent GUI layer in a service slot of the engine, sharing its ownership; a lookup gives
 * null when no layer has been lent.
 */
#include "diagnostics/DiagnosticsGui.h"

#include "engine/Engine.h"

namespace mb {
namespace {

struct DiagnosticsGuiSlot {
  std::shared_ptr<IDiagnosticsGui> gui;
};

}  // namespace

void LendDiagnosticsGui(Engine& engine, std::shared_ptr<IDiagnosticsGui> gui) {
  engine.SetService(std::make_shared<DiagnosticsGuiSlot>(DiagnosticsGuiSlot{std::move(gui)}));
}

IDiagnosticsGui* DiagnosticsGui(Engine& engine) {
  auto* slot = engine.FindService<DiagnosticsGuiSlot>();
  return slot ? slot->gui.get() : nullptr;
}

}  // namespace mb
