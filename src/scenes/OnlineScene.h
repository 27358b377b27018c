#pragma once
// The online game scene built in code: the same board, screen and templates as the
// single-player scene, with the online twins of the components and the online match controller.

#include "scenes/MatchScene.h"

namespace mb {

class ConditionHandler;
class GameEventHandler;
class GameHandler;
class MultiplayerHandler;
class PointHandler;
class SoundHandler;
class UI_InGame;
class UI_XpHandler;

using OnlineScene = MatchScene<GameHandler, MultiplayerHandler, GameEventHandler, PointHandler, ConditionHandler,
                               SoundHandler, UI_InGame, UI_XpHandler>;

OnlineScene BuildOnlineScene(Engine& engine);

}  // namespace mb
