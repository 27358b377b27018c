/*
 * Looks up the engine's one invitation handler, making and registering it when none exists yet,
 * and copies two strings into whichever list labels are set.
 */
#include "online/GPInvitationHandler.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/UI.h"

namespace mb {

GPInvitationHandler& GPInvitationHandler::Instance(Engine& engine) {
  if (auto* handler = engine.FindService<GPInvitationHandler>()) return *handler;
  return engine.SetService(std::make_shared<GPInvitationHandler>());
}

void uielementserverlist::settextui(const std::string& a, const std::string& b) {
  if (servername) servername->text = a;
  if (slots) slots->text = b;
}

}  // namespace mb
