/*
 * Registers builders for the playable scenes under their build indexes and, when an autopilot
 * strength is given, adds a driver object to the scene just built. Nothing is built at
 * registration; the scene objects come into being when a builder runs.
 */
#include "scenes/GameScenes.h"

#include "engine/Engine.h"
#include "board/GameHandler.h"
#include "match/SP_SingleplayerHandler.h"
#include "online/MultiplayerHandler.h"
#include "online/NetworkManager.h"
#include "scenes/AutopilotDriver.h"
#include "scenes/OnlineScene.h"
#include "scenes/SinglePlayerScene.h"
#include "scenes/TutorialScene.h"

namespace mb {

namespace {

void AddAutopilot(Engine& engine, const GameSceneOptions& options, GameHandler* board, MatchFlow* match) {
  // An empty optional means no autopilot; a strength of 0 still creates the driver.
  if (!options.autopilot) return;
  auto& driver = engine.World().Create("AutopilotDriver").AddComponent<AutopilotDriver>();
  driver.Strength = *options.autopilot;
  driver.Press = options.press;
  driver.Board = board;
  driver.Match = match;
}

}  // namespace

void RegisterGameScenes(Engine& engine, const GameSceneOptions& options) {
  // The options are captured by copy, because the builders are stored and may run after the
  // caller's reference has gone.
  auto build = [options](Engine& e, bool dummy) {
    SinglePlayerScene scene = BuildSinglePlayerScene(e);
    scene.match->IsDummyClient = dummy;
    AddAutopilot(e, options, nullptr, nullptr);
  };
  engine.Scenes().RegisterScene(kOnlineGameScene, SceneName(kOnlineGameScene), [options](Engine& e) {
    OnlineScene scene = BuildOnlineScene(e);
    AddAutopilot(e, options, scene.board, scene.match);
  });
  engine.Scenes().RegisterScene(kSinglePlayerScene, SceneName(kSinglePlayerScene), [build](Engine& e) { build(e, false); });
  engine.Scenes().RegisterScene(kDummyClientScene, SceneName(kDummyClientScene), [build](Engine& e) { build(e, true); });
  RegisterTutorialScene(engine, options.autopilot ? options.press : nullptr);
}

}  // namespace mb
