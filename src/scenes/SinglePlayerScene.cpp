#include "scenes/SinglePlayerScene.h"

#include <string>

#include "ai/SP_AITurn.h"
#include "board/GameHandler.h"
#include "effects/EffectContent.h"
#include "effects/UIElementShake.h"
#include "engine/Animator.h"
#include "engine/UI.h"
#include "events/EventBanner.h"
#include "events/GameEventHandler.h"
#include "events/MatchPoints.h"
#include "events/PointHandler.h"
#include "events/SoundHandler.h"
#include "match/ConditionHandler.h"
#include "match/SP_DummyClients.h"
#include "match/SP_SingleplayerHandler.h"
#include "profile/UI_XpHandler.h"
#include "scenes/BoardContent.h"
#include "ui/UI_InGame.h"

namespace mb {

namespace {

// A text label on the overlay, in screen pixels from the bottom-left of a 1080 x 1920 screen.
UIText& Label(SceneWorld& world, GameObject* canvas, const std::string& name, Vector3 at) {
  GameObject& object = world.Create(name, canvas);
  object.transform.localPosition = at;
  return object.AddComponent<UIText>();
}

}  // namespace

SinglePlayerScene BuildSinglePlayerScene(Engine& engine) {
  SceneWorld& world = engine.World();
  SinglePlayerScene scene;

  GameObject& cameraObject = world.Create("Main Camera");
  cameraObject.transform.localPosition = {3.0f, 2.5f, -10.0f};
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
  scene.scores = &handler.AddComponent<MatchPoints>();
  scene.menu = &handler.AddComponent<SP_UI_InGame>();
  scene.xp = &handler.AddComponent<SP_UI_XpHandler>();

  SP_GameHandler& board = *scene.board;
  SP_SingleplayerHandler& match = *scene.match;
  SP_GameEventHandler& events = *scene.events;
  board.SceneCamera = scene.camera;
  board.ui_InGame = scene.menu;
  board.ui_XpHandler = scene.xp;
  match.sp_UI_InGame = scene.menu;
  match.FieldCubeTemplate = BlockPrefab(GameVariant::SinglePlayer);
  match.PreviewBlockTemplate = BlockPrefab(GameVariant::SinglePlayer);

  // The screen side.
  GameObject& canvas = world.Create("Canvas");
  events.RootUICanvas = &canvas;
  events.MainCamera = scene.camera;
  events.EventParent = &world.Create("Events", &canvas);
  for (const char* name : {"Run", "YourTurn", "OpponentsTurn", "Nothing", "Combo", "Won", "Lost"}) {
    events.EventSprites.push_back(EventBannerPrefab(name));
  }
  events.EventChargeEffects.push_back(ChargeEffectPrefab());
  events.EventRemoveEffects.push_back(RemoveEffectPrefab());
  events.PointEffectTemplate = PointTokenPrefab(GameVariant::SinglePlayer);

  auto panel = [&](const std::string& name, Vector3 at) {
    GameObject& object = world.Create(name, &canvas);
    object.transform.localPosition = at;
    object.AddComponent<UIElementShake>();
    return &object;
  };
  MatchPoints& scores = *scene.scores;
  scores.LocalPlayerUI = panel("LocalPlayerUI", {200.0f, 1780.0f, 0.0f});
  scores.RemotePlayerUI = panel("AiPlayerUI", {880.0f, 1780.0f, 0.0f});
  scene.localName = &Label(world, scores.LocalPlayerUI, "LocalPlayerName", {0.0f, 60.0f, 0.0f});
  scene.aiName = &Label(world, scores.RemotePlayerUI, "AiPlayerName", {0.0f, 60.0f, 0.0f});
  scores.LocalPlayerScore = &Label(world, scores.LocalPlayerUI, "LocalPlayerScore", {});
  scores.RemotePlayerScore = &Label(world, scores.RemotePlayerUI, "AiPlayerScore", {});
  scores.LocalPlayerScore->text = "0";
  scores.RemotePlayerScore->text = "0";
  match.LocalPlayerName = scene.localName;
  match.RemotePlayerName = scene.aiName;
  match.LocalPlayerScore = scores.LocalPlayerScore;
  match.RemotePlayerScore = scores.RemotePlayerScore;
  board.LocalPointText = scores.LocalPlayerScore;
  board.LocalLevelText = &Label(world, scores.LocalPlayerUI, "LocalLevelText", {0.0f, 120.0f, 0.0f});
  board.RemoteLevelText = &Label(world, scores.RemotePlayerUI, "AiLevelText", {0.0f, 120.0f, 0.0f});
  scene.turnTime = &Label(world, &canvas, "TurnTimeText", {540.0f, 1650.0f, 0.0f});
  match.TurnTimeText = scene.turnTime;
  events.LocalPointLabel = &scores.LocalPlayerScore->gameObject();
  events.RemotePointLabel = &scores.RemotePlayerScore->gameObject();
  events.UI_LeftPlayer_Arrow = &world.Create("UI_Lplayer", &canvas);
  events.UI_RightPlayer_Arrow = &world.Create("UI_Rplayer", &canvas);
  events.UI_LeftPlayer_Arrow->SetActive(false);
  events.UI_RightPlayer_Arrow->SetActive(false);

  scene.condition->IndicatorTransform = &world.Create("Indicator", &canvas);
  scene.condition->localape = &world.Create("localape").AddComponent<Animator>();
  scene.condition->remoteape = &world.Create("remoteape").AddComponent<Animator>();
  board.PointTableObject = &world.Create("PointTable", &canvas).AddComponent<Animator>();
  match.DifficultySelectionUI = &world.Create("DifficultySelectionUI", &canvas);
  return scene;
}

}  // namespace mb
