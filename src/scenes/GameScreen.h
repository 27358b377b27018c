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
class GameObject;
class MatchController;
class SceneWorld;
class UIText;

// Names of the buttons a driver (the autopilot, tests) may press.
inline constexpr const char* kDifficultyNormalButton = "DifficultyButton/Normal";
inline constexpr const char* kPlayAgainButton = "PlayAgainButton";

struct GameScreen {
  UIText* localName = nullptr;
  UIText* remoteName = nullptr;
  UIText* turnTime = nullptr;
};

// Adds every picture under the canvas but the scenery (panels, buttons in their four looks,
// bubbles), shown yet or not, to the scene's preload at its own size: the rematch panel or a chat bubble drawn the
// first time it shows would stall that frame and grow memory late in a long session.
void PreloadOverlayPictures(SceneWorld& world, const GameObject& canvas);

GameScreen BuildGameScreen(Engine& engine, GameVariant variant, Camera* camera, GameHandler& board,
                           MatchController& match, GameEventHandler& events, ConditionHandler& condition);

}  // namespace mb
