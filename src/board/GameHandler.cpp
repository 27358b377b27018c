/*
 * Prepares the board driver's slot positions and component pointers, and keeps board codes and
 * scene blocks in step when a block is placed.
 */
#include "board/GameHandler.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "board/BoardHooks.h"
#include "board/ComputerOpponent.h"
#include "board/MatchController.h"
#include "engine/Engine.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"

namespace mb {

void GameHandler::Awake() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    InsertSlots[static_cast<std::size_t>(slot)] = SlotPosition(slot);
  }
}

void GameHandler::FindCompanions() {
  GameObject& self = gameObject();
  multiplayerHandler = multiplayerHandler ? multiplayerHandler : self.GetComponent<MatchController>();
  soundHandler = soundHandler ? soundHandler : self.GetComponent<SoundHandler>();
  gameEventHandler = gameEventHandler ? gameEventHandler : self.GetComponent<GameEventHandler>();
  conditionHandler = conditionHandler ? conditionHandler : self.GetComponent<WinCondition>();
  if (Variant == GameVariant::SinglePlayer && !sp_AITurn) {
    sp_AITurn = self.GetComponent<ComputerOpponent>();
  }
}

void GameHandler::Start() { FindCompanions(); }

// At t = 0.5 and n = 5 this gives 0.96875. Past t = 1 an odd n overshoots 1, so AnimatePush caps
// the result.
float GameHandler::SmoothStop(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }

void GameHandler::PlaceBlock(Cell cell, FieldObject& block) {
  // The code is read from the block, so its type must be set first; the block's position is left
  // alone.
  Board.Set(cell, block.ObjectTypeAsInt);
  BlockAt(cell) = ObjRef<FieldObject>(&block);
}

}  // namespace mb
