/*
 * Builds the start-up scene out of objects and components and hands the menu-side scene builders
 * to the scene manager. The start-up builder makes the StartScript component before the name
 * question and the loading bar, because both helpers store pointers to their widgets in it. Those
 * two panels begin inactive and are reached later through these pointers. The network manager is
 * shared by both ways of starting a run, so each creates it before anything else.
 */
#include "scenes/MenuScenes.h"

#include "engine/Engine.h"
#include "online/NetworkManager.h"
#include "profile/GameStatistics.h"
#include "profile/GameStatsLevelXP.h"
#include "scenes/OnlineScene.h"
#include "scenes/ScreenParts.h"
#include "scenes/TutorialScene.h"
#include "ui/NameQuestion.h"
#include "ui/StartScript.h"
#include "ui/UI_MainMenue.h"
#include "ui/UI_Widgets.h"

namespace mb {

namespace {

void BuildNameQuestion(SceneWorld& world, GameObject& canvas, StartScript& start) {
  GameObject& panel = ScreenImage(world, "NameQuestion", &canvas, "UI/Panel", {540.0f, 1000.0f, 0.0f},
                                  {880.0f, 620.0f}).gameObject();
  ScreenLabel(world, "NameQuestionTitle", &panel, {0.0f, 200.0f, 0.0f}, 60.0f, palette::kPanelText, true).text =
      "What is your name?";
  UIText& hint = ScreenLabel(world, "NameQuestionHint", &panel, {0.0f, 120.0f, 0.0f}, 34.0f, palette::kPanelText);
  hint.text = "Other players see it in online games";
  GameObject& field = ScreenObject(world, menu_names::kNameField, &panel, {0.0f, 0.0f, 0.0f});
  field.AddComponent<UIRect>(700.0f, 120.0f);
  UIInputField& input = field.AddComponent<UIInputField>();
  input.placeholder = "Your name";
  input.characterLimit = 20;
  start.inputname = &input;
  // The callback runs long after this function has returned; it refers to the component itself, so
  // the StartScript must live as long as the button.
  ScreenButton(world, menu_names::kSaveName, &panel, "Let's play", {0.0f, -190.0f, 0.0f}, {460.0f, 140.0f},
               [&start] { start.button_SavePlayerName(); });
  auto& form = panel.AddComponent<NameQuestion>();
  form.start = &start;
  form.field = &input;
  form.hint = &hint;
  // Read only after the label has its wording; taken earlier, the form would keep the label's
  // previous text.
  form.Hint = hint.text;
  panel.SetActive(false);
  start.ui_questionforLogin = &panel;
}

// Children are placed relative to the bar, so the caption lands at y 590. The 730 by 46 fill sits
// centred in the 760 by 70 track, leaving a rim of 15 at the sides and 12 above and below.
void BuildLoadingBar(SceneWorld& world, GameObject& canvas, StartScript& start) {
  GameObject& bar = ScreenObject(world, "LoadingBar", &canvas, {540.0f, 500.0f, 0.0f});
  ScreenImage(world, "LoadingTrack", &bar, "UI/LeadTrack", {0.0f, 0.0f, 0.0f}, {760.0f, 70.0f});
  UIImage& fill = ScreenImage(world, "LoadingFill", &bar, "UI/Button/Hover", {0.0f, 0.0f, 0.0f}, {730.0f, 46.0f});
  fill.color = palette::kGood;
  fill.fillAmount = 0.0f;
  UIText& caption = ScreenLabel(world, "LoadingCaption", &bar, {0.0f, 90.0f, 0.0f}, 44.0f, palette::kWhite, true);
  caption.text = "Loading";
  caption.outline = 3.0f;
  bar.SetActive(false);
  start.ui_loading_bar = &bar;
  start.uiprocent = &fill;
}

// A match scene whose own code is not part of this program yet: a panel and a way back.
void BuildStandIn(Engine& engine, const char* text) {
  SceneWorld& world = engine.World();
  GameObject& canvas = MenuCanvas(world);
  GameObject& panel =
      ScreenImage(world, "StandInPanel", &canvas, "UI/Panel", {540.0f, 960.0f, 0.0f}, {880.0f, 520.0f}).gameObject();
  ScreenLabel(world, "StandInText", &panel, {0.0f, 120.0f, 0.0f}, 52.0f, palette::kPanelText, true).text = text;
  Engine* owner = &engine;
  ScreenButton(world, menu_names::kBackToMenu, &panel, "Back to the menu", {0.0f, -120.0f, 0.0f}, {560.0f, 140.0f},
               [owner] { owner->Scenes().LoadScene(kMainMenuScene); });
}

}  // namespace

GameObject& MenuCanvas(SceneWorld& world) {
  GameObject& canvas = world.Create("Canvas");
  canvas.AddComponent<UICanvas>();
  ScreenImage(world, "Backdrop", &canvas, "Scene/Background", {540.0f, 960.0f, 0.0f}, {1080.0f, 1920.0f}, -1);
  return canvas;
}

void MenuTitle(SceneWorld& world, GameObject& canvas, float y) {
  UIText& title = ScreenLabel(world, "Title", &canvas, {540.0f, y, 0.0f}, 150.0f, palette::kWhite, true);
  title.text = "Marbleton";
  title.outline = 6.0f;
}

void CreateLongLivedObjects(Engine& engine) {
  // Looking for an existing manager first lets this run again, when the start-up scene is rebuilt,
  // without adding a second one.
  if (!NetworkManager::Instance(engine)) {
    engine.World().Create("NetworkManager").AddComponent<NetworkManager>();
  }
}

void StartWithoutStartUp(Engine& engine) {
  CreateLongLivedObjects(engine);
  ISettingsStore& store = engine.Settings();
  // The instance is used without a null check, which relies on the call above having created it.
  NetworkManager::Instance(engine)->localPlayerName = store.GetString(kPlayerNameKey);
  GameStatsLevelXP::Instance(engine).letsGo(store, engine.Log());
}

void BuildStartUpScene(Engine& engine) {
  SceneWorld& world = engine.World();
  CreateLongLivedObjects(engine);
  GameObject& canvas = MenuCanvas(world);
  // The name panel spans y 690 to 1310 (centre 1000, height 620), so a title at 1500 stays above
  // it and the loading bar around 500 below it.
  MenuTitle(world, canvas, 1500.0f);
  GameObject& host = world.Create("StartScript");
  host.AddComponent<QuitOnEscapeOrBack>();
  StartScript& start = host.AddComponent<StartScript>();
  BuildNameQuestion(world, canvas, start);
  BuildLoadingBar(world, canvas, start);
}

void RegisterMenuScenes(Engine& engine) {
  SceneManager& scenes = engine.Scenes();
  scenes.RegisterScene(kStartUpScene, SceneName(kStartUpScene), BuildStartUpScene);
  scenes.RegisterScene(kMainMenuScene, SceneName(kMainMenuScene), BuildMainMenuScene);
  // A builder registered earlier under this index is kept, so scenes with their own code must
  // register before this call.
  if (!scenes.HasScene(kOnlineGameScene)) {
    scenes.RegisterScene(kOnlineGameScene, SceneName(kOnlineGameScene), [](Engine& e) { BuildOnlineScene(e); });
  }
  if (!scenes.HasScene(kTutorialScene)) {
    // The lambda supplies the text, since a registered builder receives only the engine.
    scenes.RegisterScene(kTutorialScene, SceneName(kTutorialScene), [](Engine& e) { BuildStandIn(e, "The tutorial comes soon"); });
  }
}

}  // namespace mb
