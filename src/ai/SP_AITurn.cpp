/*
 * Connects the computer opponent's decision logic to the handlers on its own game object.
 * Selection and push go straight to those handlers, not through screen presses, and do nothing
 * while the handler is null.
 */
#include "ai/SP_AITurn.h"

#include <cmath>

#include "board/GameHandler.h"
#include "match/SP_SingleplayerHandler.h"

namespace mb {

void SP_AITurn::Start() {
  GameObject& self = gameObject();
  // A handler assigned beforehand is kept; only a null one is looked up.
  sp_SingleplayerHandler = sp_SingleplayerHandler ? sp_SingleplayerHandler : self.GetComponent<SP_SingleplayerHandler>();
  sp_GameHandler = sp_GameHandler ? sp_GameHandler : self.GetComponent<SP_GameHandler>();
  Attach(sp_GameHandler, sp_SingleplayerHandler, 0x5EED0A17u);
}

bool SP_AITurn::IsDummyClient() const { return sp_SingleplayerHandler && sp_SingleplayerHandler->IsDummyClient; }

void SP_AITurn::UpdateSlotSelection(int slot) {
  if (sp_SingleplayerHandler) {
    sp_SingleplayerHandler->UpdateSlotSelection(slot);
  }
}

void SP_AITurn::PushAt(int slot) {
  if (sp_GameHandler) {
    sp_GameHandler->UpdateTurn(slot, false);
  }
}

bool SP_AITurn::TurnTimerRunning() const {
  // A non-finite TurnOverTime counts as no running timer.
  return sp_SingleplayerHandler && std::isfinite(sp_SingleplayerHandler->TurnOverTime);
}

}  // namespace mb
