/*
 * Builds the online match with the shared scene builder, leaving its third argument empty, then
 * adds one hidden panel.
 */
#include "scenes/OnlineScene.h"

#include "board/GameHandler.h"
#include "events/GameEventHandler.h"
#include "events/PointHandler.h"
#include "events/SoundHandler.h"
#include "match/ConditionHandler.h"
#include "online/MultiplayerHandler.h"
#include "profile/UI_XpHandler.h"
#include "scenes/BoardContent.h"
#include "scenes/GameScreen.h"
#include "scenes/MatchScene.h"
#include "ui/UI_InGame.h"

namespace mb {

OnlineScene BuildOnlineScene(Engine& engine) {
  OnlineScene scene = OnlineScene::Build(engine, GameVariant::Online, {});
  MultiplayerHandler& match = *scene.match;
  // Build must already have set scene.events and its RootUICanvas, since the panel is parented
  // there. The controller keeps the pointer.
  match.OpponentLeavedUI = &engine.World().Create("OpponentLeavedUI", scene.events->RootUICanvas);
  match.OpponentLeavedUI->SetActive(false);
  return scene;
}

}  // namespace mb
