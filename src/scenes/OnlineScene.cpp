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
#include "ui/UI_InGame.h"

namespace mb {

OnlineScene BuildOnlineScene(Engine& engine) {
  SceneWorld& world = engine.World();
  OnlineScene scene;

  GameObject& cameraObject = world.Create("Main Camera");
  cameraObject.transform.localPosition = {3.0f, 2.5f, -10.0f};
  scene.camera = &cameraObject.AddComponent<Camera>();
  scene.camera->fieldOfView = 70.0f;
  CreateFloor(engine);

  GameObject& handler = world.Create("GameHandler");
  handler.tag = GameHandlerTag(GameVariant::Online);
  scene.handler = &handler;
  scene.board = &handler.AddComponent<GameHandler>();
  scene.match = &handler.AddComponent<MultiplayerHandler>();
  scene.events = &handler.AddComponent<GameEventHandler>();
  scene.points = &handler.AddComponent<PointHandler>();
  scene.condition = &handler.AddComponent<ConditionHandler>();
  scene.sound = &handler.AddComponent<SoundHandler>();
  scene.menu = &handler.AddComponent<UI_InGame>();
  scene.xp = &handler.AddComponent<UI_XpHandler>();

  MultiplayerHandler& match = *scene.match;
  scene.board->SceneCamera = scene.camera;
  match.ui_InGame = scene.menu;
  match.ui_XpHandler = scene.xp;
  match.FieldCubeTemplate = BlockPrefab(GameVariant::Online);
  match.PreviewBlockTemplate = BlockPrefab(GameVariant::Online);

  const GameScreen screen =
      BuildGameScreen(engine, GameVariant::Online, scene.camera, *scene.board, match, *scene.events, *scene.condition);
  match.LocalPlayerName = screen.localName;
  match.RemotePlayerName = screen.remoteName;
  match.OpponentLeavedUI = &world.Create("OpponentLeavedUI", scene.events->RootUICanvas);
  match.OpponentLeavedUI->SetActive(false);
  return scene;
}

}  // namespace mb
