#include "ai/Autopilot.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "match/MatchFlow.h"

namespace mb {

void Autopilot::Start() {
  own_.Seed(Random().SeedValue() ^ 0xA070F11Eu);
  if (!gameHandler || !matchController) {
    if (GameObject* handler = engine().World().FindWithTag("SP_GameHandler")) {
      gameHandler = gameHandler ? gameHandler : handler->GetComponent<GameHandler>();
      matchController = matchController ? matchController : handler->GetComponent<MatchFlow>();
    }
  }
}

void Autopilot::Update() {
  if (!gameHandler || !matchController) {
    return;
  }
  FieldObject* active = gameHandler->CurrentObject.get();
  // One decision per active block, once its turn timer runs.
  if (active && TurnTimerRunning() && !matchController->TurnOver && !(decidedFor_ == active)) {
    decidedFor_ = active;
    logic_.DifficultyFactor = DifficultyFactor;
    logic_.UpdateTurn(active->ObjectTypeAsInt);
  }
  logic_.FrameStep();
}

BoardCells Autopilot::ReadBoardCells() const {
  BoardCells cells;
  cells.fill(-1);
  const auto codes = gameHandler->BoardCodes();
  std::copy(codes.begin(), codes.end(), cells.begin());
  return cells;
}

float Autopilot::ActivePointMultiplyer() const { return matchController->ActivePointMultiplyer; }

int Autopilot::PreviewFrontType() const {
  const auto& queue = matchController->PreviewBlocks;
  return queue.empty() || !queue.front() ? -1 : queue.front()->ObjectTypeAsInt;
}

bool Autopilot::TurnTimerRunning() const {
  return matchController->MyTurn && std::isfinite(matchController->TurnOverTime);
}

void Autopilot::PressSlot(int slot) {
  if (!Press || !gameHandler->SceneCamera || !IsSlot(slot)) {
    return;
  }
  const Vector3 screen =
      gameHandler->SceneCamera->WorldToScreenPoint(gameHandler->InsertSlots[static_cast<std::size_t>(slot)]);
  Press({screen.x, screen.y});
}

}  // namespace mb
