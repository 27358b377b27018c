#pragma once
// Plays the local player's side with the computer opponent's move choice and a strength of its
// own, pressing through the same press path a person uses: a press on the chosen slot selects
// it, a second press pushes. The simulator and the bot use it; it can serve as a hint later.

#include <functional>

#include "ai/AITurnLogic.h"
#include "ai/SceneAIHost.h"
#include "board/FieldObject.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace mb {

class GameHandler;
class MatchController;
class MatchFlow;

class Autopilot : public Component, private SceneAIHost {
 public:
  Autopilot() : SceneAIHost(static_cast<Component&>(*this)), logic_(static_cast<IAITurnHost&>(*this)) {}

  void Start() override;
  void Update() override;

  AITurnLogic& Logic() { return logic_; }

  // Where a press goes: the platform's input (headless: a scripted press on the next frame).
  std::function<void(Vector2 screen)> Press;
  float DifficultyFactor = 0.5f;

  MatchFlow* matchController = nullptr;
  GameHandler* gameHandler = nullptr;

 private:
  bool IsDummyClient() const override { return false; }
  void UpdateSlotSelection(int slot) override { PressSlot(slot); }
  void PushAt(int slot) override { PressSlot(slot); }
  bool TurnTimerRunning() const override;
  void PressSlot(int slot);

  AITurnLogic logic_;
  ObjRef<FieldObject> decidedFor_;
};

}  // namespace mb
