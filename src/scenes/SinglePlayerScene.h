#pragma once
// The single-player game scene built in code: the board with its floor and camera, the object
// that carries the board driver and its companions, the screen side (labels, banners, arrows,
// the lead indicator, the characters) and the templates the match draws from.

#include "common/SceneCatalogue.h"
#include "scenes/MatchScene.h"

namespace mb {

class SP_AITurn;
class SP_ConditionHandler;
class SP_DummyClients;
class SP_GameEventHandler;
class SP_GameHandler;
class SP_PointHandler;
class SP_SingleplayerHandler;
class SP_SoundHandler;
class SP_UI_ChatBubbleSystem;
class SP_UI_InGame;
class SP_UI_XpHandler;
class UIText;

struct SinglePlayerScene : MatchScene<SP_GameHandler, SP_SingleplayerHandler, SP_GameEventHandler, SP_PointHandler,
                                      SP_ConditionHandler, SP_SoundHandler, SP_UI_InGame, SP_UI_XpHandler> {
  SP_AITurn* ai = nullptr;
  SP_DummyClients* dummyClients = nullptr;
  SP_UI_ChatBubbleSystem* chat = nullptr;
  UIText* localName = nullptr;
  UIText* aiName = nullptr;
  UIText* turnTime = nullptr;
};

// Builds the scene into the engine's world. The match controller's options (invented-opponent
// mode, a fixed board ...) may be set on the result until the first frame starts the scene.
SinglePlayerScene BuildSinglePlayerScene(Engine& engine);


}  // namespace mb
