#pragma once
// The screen side of a game scene, alike online and in single player: the overlay with the
// banners, the point token and charge glow templates, the selection marker, the scenery behind
// the board, both players' name plates with their score, name and level labels, the turn
// arrows, the lead indicator and both characters.

#include "common/Variant.h"

namespace mb {

class Camera;
class ConditionHandler;
class Engine;
class GameEventHandler;
class GameHandler;
class MatchController;
class UIText;

// Names of the buttons a driver (the autopilot, tests) may press.
inline constexpr const char* kDifficultyNormalButton = "DifficultyButton/Normal";
inline constexpr const char* kPlayAgainButton = "PlayAgainButton";

struct GameScreen {
  UIText* localName = nullptr;
  UIText* remoteName = nullptr;
  UIText* turnTime = nullptr;
};

GameScreen BuildGameScreen(Engine& engine, GameVariant variant, Camera* camera, GameHandler& board,
                           MatchController& match, GameEventHandler& events, ConditionHandler& condition);

}  // namespace mb
