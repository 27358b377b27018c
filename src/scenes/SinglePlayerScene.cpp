/*
 * Builds the shared match scene, adds the computer opponent's components through a hook, then
 * attaches the difficulty and end-of-match panels to the same canvas. The returned struct only
 * holds pointers to objects in the engine's world.
 */
#include "scenes/SinglePlayerScene.h"

#include "ai/SP_AITurn.h"
#include "board/GameHandler.h"
#include "events/GameEventHandler.h"
#include "events/PointHandler.h"
#include "events/SoundHandler.h"
#include "match/ConditionHandler.h"
#include "match/SP_DummyClients.h"
#include "match/SP_SingleplayerHandler.h"
#include "profile/UI_XpHandler.h"
#include "scenes/BoardContent.h"
#include "scenes/GameScreen.h"
#include "scenes/MatchPanels.h"
#include "ui/UI_InGame.h"

namespace mb {

SinglePlayerScene BuildSinglePlayerScene(Engine& engine) {
  SinglePlayerScene scene;
  // Assigns just the base part, so the ai and dummyClients pointers that the hook stores during
  // Build survive.
  static_cast<SinglePlayerScene::MatchScene&>(scene) =
      SinglePlayerScene::Build(engine, GameVariant::SinglePlayer, [&scene](GameObject& handler) {
        scene.ai = &handler.AddComponent<SP_AITurn>();
        scene.dummyClients = &handler.AddComponent<SP_DummyClients>();
      });
  scene.localName = scene.screen.localName;
  scene.aiName = scene.screen.remoteName;
  scene.turnTime = scene.screen.turnTime;

  SP_SingleplayerHandler& match = *scene.match;
  match.sp_UI_InGame = scene.menu;
  GameObject& canvas = *scene.events->RootUICanvas;
  // The panel object must exist before BuildDifficultyPanel, which receives it by reference.
  match.DifficultySelectionUI = &engine.World().Create("DifficultySelectionUI", &canvas);
  BuildDifficultyPanel(engine, *match.DifficultySelectionUI, match);
  BuildEndOfMatch(engine, canvas, *scene.menu, match);
  return scene;
}

}  // namespace mb
