#include "scenes/GameScreen.h"

#include <string>

#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "effects/EffectContent.h"
#include "effects/SceneryContent.h"
#include "effects/UIElementShake.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "events/EventBanner.h"
#include "events/GameEventHandler.h"
#include "match/ConditionHandler.h"
#include "scenes/BoardContent.h"

namespace mb {

namespace {
// A text label on the overlay, in pixels of a 1080 x 1920 screen from the bottom-left.
UIText& Label(SceneWorld& world, GameObject* parent, const std::string& name, Vector3 at) {
  GameObject& object = world.Create(name, parent);
  object.transform.localPosition = at;
  return object.AddComponent<UIText>();
}
}  // namespace

GameScreen BuildGameScreen(Engine& engine, GameVariant variant, Camera* camera, GameHandler& board,
                           MatchController& match, GameEventHandler& events, ConditionHandler& condition) {
  SceneWorld& world = engine.World();
  const bool online = variant == GameVariant::Online;
  GameScreen screen;

  GameObject& canvas = world.Create("Canvas");
  events.RootUICanvas = &canvas;
  events.MainCamera = camera;
  events.EventParent = &world.Create("Events", &canvas);
  for (const char* name : {"Run", "YourTurn", "OpponentsTurn", "Nothing", "Combo", "Won", "Lost"}) {
    events.EventSprites.push_back(EventBannerPrefab(name, variant));
  }
  events.EventChargeEffects.push_back(ChargeEffectPrefab());
  events.EventRemoveEffects.push_back(RemoveEffectPrefab());
  events.PointEffectTemplate = PointTokenPrefab(variant);
  CreateSelectionMarker(engine, variant, match);
  if (camera) {
    BuildScenery(engine, *camera);
  }

  auto plate = [&](const char* name, Vector3 at) {
    GameObject& object = world.Create(name, &canvas);
    object.transform.localPosition = at;
    object.AddComponent<UIElementShake>();
    return &object;
  };
  match.LocalPlayerUI = plate("LocalPlayerUI", {200.0f, 1780.0f, 0.0f});
  match.RemotePlayerUI = plate(online ? "RemotePlayerUI" : "AiPlayerUI", {880.0f, 1780.0f, 0.0f});
  match.LocalPlayerScore = &Label(world, match.LocalPlayerUI, "LocalPlayerScore", {});
  match.RemotePlayerScore = &Label(world, match.RemotePlayerUI, online ? "RemotePlayerScore" : "AiPlayerScore", {});
  match.LocalPlayerScore->text = "0";
  match.RemotePlayerScore->text = "0";
  screen.localName = &Label(world, match.LocalPlayerUI, "LocalPlayerName", {0.0f, 60.0f, 0.0f});
  screen.remoteName = &Label(world, match.RemotePlayerUI, online ? "RemotePlayerName" : "AiPlayerName", {0.0f, 60.0f, 0.0f});
  board.LocalPointText = match.LocalPlayerScore;
  board.LocalLevelText = &Label(world, match.LocalPlayerUI, "LocalLevelText", {0.0f, 120.0f, 0.0f});
  board.RemoteLevelText = &Label(world, match.RemotePlayerUI, online ? "RemoteLevelText" : "AiLevelText", {0.0f, 120.0f, 0.0f});
  screen.turnTime = &Label(world, &canvas, "TurnTimeText", {540.0f, 1650.0f, 0.0f});
  match.TurnTimeText = screen.turnTime;
  events.LocalPointLabel = &match.LocalPlayerScore->gameObject();
  events.RemotePointLabel = &match.RemotePlayerScore->gameObject();
  events.UI_LeftPlayer_Arrow = &world.Create(online ? "UI_LeftPlayer_Arrow" : "UI_Lplayer", &canvas);
  events.UI_RightPlayer_Arrow = &world.Create(online ? "UI_RightPlayer_Arrow" : "UI_Rplayer", &canvas);
  events.UI_LeftPlayer_Arrow->SetActive(false);
  events.UI_RightPlayer_Arrow->SetActive(false);

  condition.IndicatorTransform = &world.Create("Indicator", &canvas);
  condition.localape = &world.Create("localape").AddComponent<Animator>();
  condition.remoteape = &world.Create("remoteape").AddComponent<Animator>();
  board.PointTableObject = &world.Create("PointTable", &canvas).AddComponent<Animator>();
  return screen;
}

}  // namespace mb
