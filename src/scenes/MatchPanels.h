#pragma once
// The panels around a match: the point table with its toggle and the difficulty choice before a
// single-player match.

#include "common/Variant.h"
#include "engine/Component.h"

namespace mb {

class Engine;
class GameHandler;
class GameObject;
class MatchController;
class SP_SingleplayerHandler;

// Slides the point table up into view while the board says it is open, and away when closed.
class PointTableLook : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Start() override;
  void Update() override;

  GameHandler* board = nullptr;
  GameObject* Panel = nullptr;
  float OpenY = 330.0f;
  float ClosedY = -200.0f;
  float Speed = 6.0f;  // share of the way per second
};

// The point table panel with the seven prices kept by the point table component, and the
// button that opens and closes it.
void BuildPointTable(Engine& engine, GameObject& canvas, GameVariant variant, GameHandler& board,
                     MatchController& match);
// Buttons for four strengths of the computer opponent inside the match's selection panel, and
// Back to the main menu.
void BuildDifficultyPanel(Engine& engine, GameObject& panel, SP_SingleplayerHandler& match);

inline constexpr const char* kDifficultyBackButton = "DifficultyButton/Back";

// The strength chosen for the last match against the computer, kept across the rematch's
// scene; a match started from the main menu asks again.
struct ChosenDifficulty {
  float factor = 0.5f;
};
void ForgetChosenDifficulty(Engine& engine);

// Answers the difficulty panel at once with the kept strength, on the scene's first frame.
class ChosenDifficultyReplay : public Component {
 public:
  void Update() override;
  SP_SingleplayerHandler* match = nullptr;

 private:
  bool done_ = false;
};

}  // namespace mb
