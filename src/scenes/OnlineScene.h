#pragma once
// The online game scene built in code: the same board, screen and templates as the
// single-player scene, with the online twins of the components and the online match controller.

#include "engine/Engine.h"

namespace mb {

class Camera;
class ConditionHandler;
class GameEventHandler;
class GameHandler;
class MultiplayerHandler;
class PointHandler;
class SoundHandler;
class UI_InGame;
class UI_XpHandler;

struct OnlineScene {
  GameObject* handler = nullptr;
  GameHandler* board = nullptr;
  MultiplayerHandler* match = nullptr;
  GameEventHandler* events = nullptr;
  PointHandler* points = nullptr;
  ConditionHandler* condition = nullptr;
  SoundHandler* sound = nullptr;
  UI_InGame* menu = nullptr;
  UI_XpHandler* xp = nullptr;
  Camera* camera = nullptr;
};

OnlineScene BuildOnlineScene(Engine& engine);

}  // namespace mb
