#pragma once
// The computer opponent on the single-player scene: its turn logic fed from the scene's board
// driver and match controller.

#include "ai/AITurnHost.h"
#include "ai/AITurnLogic.h"
#include "board/ComputerOpponent.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace mb {

class SP_GameHandler;
class SP_SingleplayerHandler;

class SP_AITurn : public ComputerOpponent, private IAITurnHost, public AITurnLogic {
 public:
  SP_AITurn() : AITurnLogic(static_cast<IAITurnHost&>(*this)) {}

  void Start() override;
  void Update() override { FrameStep(); }
  void UpdateTurn(int insertType) override { AITurnLogic::UpdateTurn(insertType); }

  SP_SingleplayerHandler* sp_SingleplayerHandler = nullptr;
  SP_GameHandler* sp_GameHandler = nullptr;

 private:
  BoardCells ReadBoardCells() const override;
  float ActivePointMultiplyer() const override;
  Logger& GameLog() override { return Log(); }
  float GameTime() const override { return Time().time; }
  RandomSource& Randomness() override { return own_; }
  int PreviewFrontType() const override;
  bool IsDummyClient() const override;
  void UpdateSlotSelection(int slot) override;
  void PushAt(int slot) override;
  bool TurnTimerRunning() const override;

  // The computer's own chance draws, seeded from the engine's seed: a replayed match that
  // scripts the computer's moves then leaves the game's other draws exactly as they were.
  RandomSource own_;
};

}  // namespace mb
