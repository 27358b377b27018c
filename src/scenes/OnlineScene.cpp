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
#include "scenes/InGameScreen.h"
#include "scenes/MatchScene.h"
#include "scenes/ScreenParts.h"
#include "ui/UI_ChatBubbleSystem.h"
#include "ui/UI_InGame.h"
#include "ui/UI_Widgets.h"

namespace mb {

namespace {

// The notice that the opponent has gone; the network manager then takes the player back to the
// main menu.
GameObject& BuildOpponentLeftNotice(SceneWorld& world, GameObject& canvas) {
  GameObject& panel = ScreenImage(world, "OpponentLeavedUI", &canvas, "UI/Panel", {540.0f, 1180.0f, 0.0f},
                                  {820.0f, 240.0f}).gameObject();
  ScreenLabel(world, "OpponentLeavedText", &panel, {0.0f, 0.0f, 0.0f}, 52.0f, palette::kPanelText, true).text =
      "Your opponent has left";
  panel.SetActive(false);
  return panel;
}

// Over the board while a link is down; the match controller writes who is missing and the
// seconds left.
GameObject& BuildOpponentAwayNotice(SceneWorld& world, GameObject& canvas, MultiplayerHandler& match) {
  GameObject& panel = ScreenImage(world, "OpponentAwayUI", &canvas, "UI/Panel", {540.0f, 1180.0f, 0.0f},
                                  {820.0f, 240.0f}).gameObject();
  match.OpponentAwayText = &ScreenLabel(world, "OpponentAwayText", &panel, {0.0f, 0.0f, 0.0f}, 48.0f,
                                        palette::kPanelText, true);
  panel.SetActive(false);
  return panel;
}

// The pulsing warning sign of a shaky connection, hidden until something activates it.
ConnectionWarningHandler& BuildConnectionWarning(SceneWorld& world, GameObject& canvas) {
  UIImage& sign = ScreenImage(world, "ConnectionWarning", &canvas, "UI/Timer", {980.0f, 1820.0f, 0.0f}, {90.0f, 90.0f});
  sign.color = palette::kBad;
  ConnectionWarningHandler& warning = sign.gameObject().AddComponent<ConnectionWarningHandler>();
  sign.gameObject().SetActive(false);
  return warning;
}

}  // namespace

OnlineScene BuildOnlineScene(Engine& engine) {
  OnlineScene scene = OnlineScene::Build(engine, GameVariant::Online, {});
  MultiplayerHandler& match = *scene.match;
  GameObject& canvas = *scene.events->RootUICanvas;
  SceneWorld& world = engine.World();
  UI_ChatBubbleSystem& chat = scene.handler->AddComponent<UI_ChatBubbleSystem>();
  match.chatBubbles = &chat;
  match.connectionWarning = &BuildConnectionWarning(world, canvas);
  BuildMatchOverlay(engine, {canvas, chat, *scene.menu, match, *scene.events, *scene.xp, *scene.board, *scene.sound});
  match.OpponentLeavedUI = &BuildOpponentLeftNotice(world, canvas);
  match.OpponentAwayUI = &BuildOpponentAwayNotice(world, canvas, match);
  return scene;
}

}  // namespace mb
