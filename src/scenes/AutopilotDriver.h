#pragma once
// Plays the local side for demonstrations, screenshots and soak runs: the autopilot makes the
// moves, and this driver presses the difficulty button before a match and "Play again" after
// it, through the same press path a person's mouse takes.

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class GameHandler;
class MatchFlow;

class AutopilotDriver : public Component {
 public:
  void Start() override;
  void Update() override;

  std::function<void(Vector2 screen)> Press;
  float Strength = 0.5f;
  // The side to play; unset, the autopilot looks for the single-player board.
  GameHandler* Board = nullptr;
  MatchFlow* Match = nullptr;
  float ChoiceDelay = 0.75f;     // seconds the difficulty panel is shown before the choice
  float PlayAgainDelay = 3.0f;   // seconds the end of a match is shown before the next one

 private:
  bool PressButton(const char* name);
  float shownSince_ = -1.0f;
};

}  // namespace mb
