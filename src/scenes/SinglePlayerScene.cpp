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
#include "scenes/InGameScreen.h"
#include "scenes/MatchPanels.h"
#include "ui/UI_ChatBubbleSystem.h"
#include "ui/UI_InGame.h"

namespace mb {

SinglePlayerScene BuildSinglePlayerScene(Engine& engine) {
  SceneWorld& world = engine.World();
  SinglePlayerScene scene;

  GameObject& cameraObject = world.Create("Main Camera");
  // Far enough back that the side slots and the preview column fit the portrait screen.
  cameraObject.transform.localPosition = {3.1f, 2.9f, -11.6f};
  scene.camera = &cameraObject.AddComponent<Camera>();
  scene.camera->fieldOfView = 70.0f;
  CreateFloor(engine);

  GameObject& handler = world.Create("SP_GameHandler");
  handler.tag = GameHandlerTag(GameVariant::SinglePlayer);
  scene.handler = &handler;
  scene.board = &handler.AddComponent<SP_GameHandler>();
  scene.match = &handler.AddComponent<SP_SingleplayerHandler>();
  scene.events = &handler.AddComponent<SP_GameEventHandler>();
  scene.points = &handler.AddComponent<SP_PointHandler>();
  scene.condition = &handler.AddComponent<SP_ConditionHandler>();
  scene.sound = &handler.AddComponent<SP_SoundHandler>();
  scene.ai = &handler.AddComponent<SP_AITurn>();
  scene.dummyClients = &handler.AddComponent<SP_DummyClients>();
  scene.menu = &handler.AddComponent<SP_UI_InGame>();
  scene.xp = &handler.AddComponent<SP_UI_XpHandler>();

  SP_GameHandler& board = *scene.board;
  SP_SingleplayerHandler& match = *scene.match;
  SP_GameEventHandler& events = *scene.events;
  board.SceneCamera = scene.camera;
  match.ui_InGame = scene.menu;
  match.ui_XpHandler = scene.xp;
  match.sp_UI_InGame = scene.menu;
  match.FieldCubeTemplate = BlockPrefab(GameVariant::SinglePlayer);
  match.PreviewBlockTemplate = BlockPrefab(GameVariant::SinglePlayer);

  const GameScreen screen =
      BuildGameScreen(engine, GameVariant::SinglePlayer, scene.camera, board, match, events, *scene.condition);
  scene.localName = screen.localName;
  scene.aiName = screen.remoteName;
  scene.turnTime = screen.turnTime;
  match.LocalPlayerName = screen.localName;
  match.RemotePlayerName = screen.remoteName;
  GameObject& canvas = *events.RootUICanvas;
  match.DifficultySelectionUI = &world.Create("DifficultySelectionUI", &canvas);
  BuildDifficultyPanel(engine, *match.DifficultySelectionUI, match);
  scene.xp->sp_SoundHandler = scene.sound;
  scene.chat = &handler.AddComponent<SP_UI_ChatBubbleSystem>();
  scene.chat->sp_SoundHandler = scene.sound;
  BuildChat(engine, canvas, *scene.chat);
  BuildInGameMenu(engine, canvas, *scene.menu, match, events, *scene.xp, board);  // over the chat
  return scene;
}

}  // namespace mb
