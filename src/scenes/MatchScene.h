#pragma once
// What every game scene holds, online and in single player alike: the camera, the floor, the
// object that carries the board driver with its companions (each the variant's twin), their
// wiring and the screen side. The variant's own companions join in their place through a hook.

#include <functional>

#include "common/Variant.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "scenes/BoardContent.h"
#include "scenes/GameScreen.h"

namespace mb {

template <class Board, class Match, class Events, class Points, class Condition, class Sound, class Menu, class Xp>
struct MatchScene {
  GameObject* handler = nullptr;
  Board* board = nullptr;
  Match* match = nullptr;
  Events* events = nullptr;
  Points* points = nullptr;
  Condition* condition = nullptr;
  Sound* sound = nullptr;
  Menu* menu = nullptr;
  Xp* xp = nullptr;
  Camera* camera = nullptr;
  GameScreen screen;

  // Components are stepped in the order they are added, so companions join after the sound.
  static MatchScene Build(Engine& engine, GameVariant variant, const std::function<void(GameObject&)>& companions) {
    SceneWorld& world = engine.World();
    MatchScene scene;
    GameObject& cameraObject = world.Create("Main Camera");
    // Far enough back that the side slots and the preview column fit the portrait screen.
    cameraObject.transform.localPosition = {3.1f, 2.9f, -11.6f};
    scene.camera = &cameraObject.AddComponent<Camera>();
    scene.camera->fieldOfView = 70.0f;
    CreateFloor(engine);

    GameObject& handler = world.Create(GameHandlerTag(variant));
    handler.tag = GameHandlerTag(variant);
    scene.handler = &handler;
    scene.board = &handler.AddComponent<Board>();
    scene.match = &handler.AddComponent<Match>();
    scene.events = &handler.AddComponent<Events>();
    scene.points = &handler.AddComponent<Points>();
    scene.condition = &handler.AddComponent<Condition>();
    scene.sound = &handler.AddComponent<Sound>();
    if (companions) companions(handler);
    scene.menu = &handler.AddComponent<Menu>();
    scene.xp = &handler.AddComponent<Xp>();

    scene.board->SceneCamera = scene.camera;
    scene.match->ui_InGame = scene.menu;
    scene.match->ui_XpHandler = scene.xp;
    scene.match->FieldCubeTemplate = BlockPrefab(variant);
    scene.match->PreviewBlockTemplate = BlockPrefab(variant);
    scene.screen =
        BuildGameScreen(engine, variant, scene.camera, *scene.board, *scene.match, *scene.events, *scene.condition);
    scene.match->LocalPlayerName = scene.screen.localName;
    scene.match->RemotePlayerName = scene.screen.remoteName;
    return scene;
  }
};

}  // namespace mb
