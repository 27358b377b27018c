#include "scenes/GameScenes.h"

#include "engine/Engine.h"
#include "match/SP_SingleplayerHandler.h"
#include "scenes/AutopilotDriver.h"
#include "scenes/SinglePlayerScene.h"
#include "scenes/TutorialScene.h"

namespace mb {

void RegisterGameScenes(Engine& engine, const GameSceneOptions& options) {
  auto build = [options](Engine& e, bool dummy) {
    SinglePlayerScene scene = BuildSinglePlayerScene(e);
    scene.match->IsDummyClient = dummy;
    if (options.autopilot) {
      auto& driver = e.World().Create("AutopilotDriver").AddComponent<AutopilotDriver>();
      driver.Strength = *options.autopilot;
      driver.Press = options.press;
    }
  };
  engine.Scenes().RegisterScene(kSceneSinglePlayer, "SinglePlayerGame", [build](Engine& e) { build(e, false); });
  engine.Scenes().RegisterScene(kSceneDummyClient, "DummyClientGame", [build](Engine& e) { build(e, true); });
  RegisterTutorialScene(engine, options.autopilot ? options.press : nullptr);
}

}  // namespace mb
