#pragma once
// Plays the local side for demonstrations, screenshots and soak runs: the autopilot makes the
// moves, and this driver presses the difficulty button before a match and "Play again" after
// it, through the same press path a person's mouse takes. Online it plays along with the
// opponent at the rematch panel: it takes up a rematch the opponent asked for and otherwise
// leaves, so two autopilots play one match and a scripted run ends.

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
  float OnlineAnswerDelay = 8.0f;  // seconds an online opponent has to ask for a rematch first

 private:
  bool PressButton(const char* name);
  bool Shown(const char* name) const;
  void AnswerOnline();
  float shownSince_ = -1.0f;
  bool answered_ = false;
};

}  // namespace mb
