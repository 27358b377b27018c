#pragma once
// Plays the local player's side with the computer opponent's move choice and a strength of its
// own, pressing through the same press path a person uses: a press on the chosen slot selects
// it, a second press pushes. The simulator and the bot use it; it can serve as a hint later.

#include <functional>

#include "ai/AITurnHost.h"
#include "ai/AITurnLogic.h"
#include "board/FieldObject.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace mb {

class GameHandler;
class MatchController;
class MatchFlow;

class Autopilot : public Component, private IAITurnHost {
 public:
  Autopilot() : logic_(static_cast<IAITurnHost&>(*this)) {}

  void Start() override;
  void Update() override;

  AITurnLogic& Logic() { return logic_; }

  // Where a press goes: the platform's input (headless: a scripted press on the next frame).
  std::function<void(Vector2 screen)> Press;
  float DifficultyFactor = 0.5f;

  MatchFlow* matchController = nullptr;
  GameHandler* gameHandler = nullptr;

 private:
  BoardCells ReadBoardCells() const override;
  float ActivePointMultiplyer() const override;
  Logger& GameLog() override { return Log(); }
  float GameTime() const override { return Time().time; }
  RandomSource& Randomness() override { return own_; }
  int PreviewFrontType() const override;
  bool IsDummyClient() const override { return false; }
  void UpdateSlotSelection(int slot) override { PressSlot(slot); }
  void PushAt(int slot) override { PressSlot(slot); }
  bool TurnTimerRunning() const override;
  void PressSlot(int slot);

  RandomSource own_;  // a player's own chance draws, like the computer's
  AITurnLogic logic_;
  ObjRef<FieldObject> decidedFor_;
};

}  // namespace mb
