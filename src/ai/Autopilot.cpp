/*
 * Makes one move decision per active block while the local turn runs, and turns both the slot
 * selection and the push into presses at the slot's screen point. Update does nothing until Start
 * or an earlier assignment has supplied both board and match.
 */
#include "ai/Autopilot.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "match/MatchFlow.h"

namespace mb {

void Autopilot::Start() {
  if (!gameHandler || !matchController) {
    if (GameObject* handler = engine().World().FindWithTag("SP_GameHandler")) {
      gameHandler = gameHandler ? gameHandler : handler->GetComponent<GameHandler>();
      matchController = matchController ? matchController : handler->GetComponent<MatchFlow>();
    }
  }
  Attach(gameHandler, matchController, 0xA070F11Eu);
}

void Autopilot::Update() {
  if (!gameHandler || !matchController) {
    return;
  }
  FieldObject* active = gameHandler->CurrentObject.get();
  // One decision per active block, once its turn timer runs.
  if (active && TurnTimerRunning() && !matchController->TurnOver && !(decidedFor_ == active)) {
    decidedFor_ = active;
    // Copied just before the decision, so a changed factor takes effect with the next block.
    logic_.DifficultyFactor = DifficultyFactor;
    logic_.UpdateTurn(active->ObjectTypeAsInt);
  }
  // Runs on frames without a new decision too, because the timers set by an earlier one expire
  // here.
  logic_.FrameStep();
}

bool Autopilot::TurnTimerRunning() const {
  return matchController->MyTurn && std::isfinite(matchController->TurnOverTime);
}

void Autopilot::PressSlot(int slot) {
  // Calling an empty Press would throw, and the slot is used as an index below.
  if (!Press || !gameHandler->SceneCamera || !IsSlot(slot)) {
    return;
  }
  const Vector3 screen =
      gameHandler->SceneCamera->WorldToScreenPoint(gameHandler->InsertSlots[static_cast<std::size_t>(slot)]);
  Press({screen.x, screen.y});
}

}  // namespace mb
