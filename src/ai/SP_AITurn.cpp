#include "ai/SP_AITurn.h"

#include <cmath>

#include "board/GameHandler.h"
#include "match/SP_SingleplayerHandler.h"

namespace mb {

void SP_AITurn::Start() {
  own_.Seed(Random().SeedValue() ^ 0x5EED0A17u);
  GameObject& self = gameObject();
  sp_SingleplayerHandler = sp_SingleplayerHandler ? sp_SingleplayerHandler : self.GetComponent<SP_SingleplayerHandler>();
  sp_GameHandler = sp_GameHandler ? sp_GameHandler : self.GetComponent<SP_GameHandler>();
}

BoardCells SP_AITurn::ReadBoardCells() const {
  BoardCells cells;
  cells.fill(-1);
  if (sp_GameHandler) {
    const auto codes = sp_GameHandler->BoardCodes();
    std::copy(codes.begin(), codes.end(), cells.begin());
  }
  return cells;
}

float SP_AITurn::ActivePointMultiplyer() const {
  return sp_SingleplayerHandler ? sp_SingleplayerHandler->ActivePointMultiplyer : 1.0f;
}

int SP_AITurn::PreviewFrontType() const {
  if (!sp_SingleplayerHandler || sp_SingleplayerHandler->PreviewBlocks.empty() ||
      !sp_SingleplayerHandler->PreviewBlocks.front()) {
    return -1;
  }
  return sp_SingleplayerHandler->PreviewBlocks.front()->ObjectTypeAsInt;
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
  return sp_SingleplayerHandler && std::isfinite(sp_SingleplayerHandler->TurnOverTime);
}

}  // namespace mb
