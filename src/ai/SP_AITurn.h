#pragma once
// The computer opponent on the single-player scene: its turn logic fed from the scene's board
// driver and match controller.

#include "ai/AITurnLogic.h"
#include "ai/SceneAIHost.h"
#include "board/ComputerOpponent.h"

namespace mb {

class SP_GameHandler;
class SP_SingleplayerHandler;

class SP_AITurn : public ComputerOpponent, private SceneAIHost, public AITurnLogic {
 public:
  SP_AITurn() : SceneAIHost(static_cast<Component&>(*this)), AITurnLogic(static_cast<IAITurnHost&>(*this)) {}

  void Start() override;
  void Update() override { FrameStep(); }
  void UpdateTurn(int insertType) override { AITurnLogic::UpdateTurn(insertType); }
  void SetDifficultyFactor(float factor) override { DifficultyFactor = factor; }

  SP_SingleplayerHandler* sp_SingleplayerHandler = nullptr;
  SP_GameHandler* sp_GameHandler = nullptr;

 private:
  bool IsDummyClient() const override;
  void UpdateSlotSelection(int slot) override;
  void PushAt(int slot) override;
  bool TurnTimerRunning() const override;
};

}  // namespace mb
