#include "scenes/TutorialScene.h"

#include <string>

#include "board/BoardGeometry.h"
#include "board/FieldObjectTypes.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "events/TutorialSoundHandler.h"
#include "scenes/ScreenParts.h"
#include "scenes/TutorialStage.h"
#include "tutorial/DialogBoxLines.h"
#include "tutorial/HighlightPulse.h"
#include "tutorial/NextButtonLook.h"
#include "tutorial/StagedMotion.h"
#include "tutorial/TutorialAutopilot.h"
#include "tutorial/TutorialEventHandler.h"
#include "tutorial/TutorialHandler.h"
#include "ui/DialogBoxProperties.h"
#include "ui/UI_Widgets.h"

namespace mb {

namespace {
// The steps place the dialog box in units of a small overlay centred on the screen: one pixel
// across, 2.5 pixels up and down, so the box reaches the top and the bottom bands of the tall
// screen while its own size stays in pixels.
constexpr Vector3 kDialogUnits{1.0f, 2.5f, 1.0f};
constexpr Vector2 kDialogSize{640.0f, 320.0f};
constexpr int kDialogLines = 6;

// Where the staged screen's parts stand (pixels, as on the game screen).
constexpr Vector3 kLocalPlate{225.0f, 1765.0f, 0.0f};
constexpr Vector3 kRemotePlate{855.0f, 1765.0f, 0.0f};
constexpr Vector3 kTimer{540.0f, 1765.0f, 0.0f};
constexpr Vector3 kLeadTrack{540.0f, 1480.0f, 0.0f};
constexpr Vector3 kSymbolsButton{170.0f, 100.0f, 0.0f};
constexpr Vector3 kMenuButton{910.0f, 100.0f, 0.0f};
constexpr Vector2 kBottomButtonSize{280.0f, 120.0f};
constexpr Color kHaloColor{palette::kGood.r, palette::kGood.g, palette::kGood.b, 0.85f};

// Panels arrive rising and fading in, and leave sinking and fading out.
void PanelClips(StagedMotion& motion, const char* open, const char* close, Vector3 travel) {
  motion.Clips[open] = {KeyAt(0.0f, travel * -1.0f, Ease::Linear, 0.0f), KeyAt(0.3f, {}, Ease::Out, 1.0f)};
  motion.Clips[close] = {KeyAt(0.3f, travel * -1.0f, Ease::In, 0.0f)};
  motion.StartAlpha = 0.0f;
}

// Screen pixels of a scene point, through the tutorial camera.
Vector3 OnScreen(const Camera& camera, Vector3 world) {
  const Vector3 p = camera.WorldToScreenPoint(world);
  return {p.x, p.y, 0.0f};
}
float PixelsPerUnit(const Camera& camera) {
  return OnScreen(camera, {1.0f, 0.0f, 0.0f}).x - OnScreen(camera, {0.0f, 0.0f, 0.0f}).x;
}

// A screen element's highlight: a warm glow standing out around it (made before the element, so
// drawn behind it).
GameObject& Halo(SceneWorld& world, GameObject& canvas, const std::string& name, Vector3 at, Vector2 size) {
  UIImage& glow = ScreenImage(world, name, &canvas, "UI/Panel", at, size);
  glow.color = kHaloColor;
  return glow.gameObject();
}

// Blocks to look at: a ring on each of their cells.
GameObject& Rings(SceneWorld& world, GameObject& canvas, const Camera& camera, const std::string& name,
                  const std::vector<Vector3>& cells) {
  GameObject& group = ScreenObject(world, name, &canvas, {});
  const float unit = PixelsPerUnit(camera);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    ScreenImage(world, name + std::to_string(i), &group, "Block/Selected", OnScreen(camera, cells[i]),
                {1.15f * unit, 1.15f * unit});
  }
  return group;
}

// A name plate; returns its score label.
UIText& Plate(SceneWorld& world, GameObject& canvas, const char* name, const char* sprite, Vector3 at,
              const char* player) {
  GameObject& plate = ScreenImage(world, name, &canvas, sprite, at, {400.0f, 250.0f}).gameObject();
  UIText& score =
      ScreenLabel(world, std::string(name) + "Score", &plate, {20.0f, -30.0f, 0.0f}, 88.0f, palette::kPanelText, true);
  score.text = "0";
  ScreenLabel(world, std::string(name) + "Name", &plate, {30.0f, 70.0f, 0.0f}, 38.0f, palette::kPanelText, true)
      .text = player;
  UIImage& badge = ScreenImage(world, std::string(name) + "Level", &plate, "UI/LevelBadge", {-150.0f, 70.0f, 0.0f},
                               {76.0f, 76.0f});
  UIText& level = badge.gameObject().AddComponent<UIText>();
  StyleLabel(level, 34.0f, palette::kWhite, true);
  level.text = "1";
  return score;
}

// Looks like a button but is a picture: the touch target in front of it takes the touch.
void StagedButton(SceneWorld& world, GameObject& canvas, const char* name, const char* label, Vector3 at) {
  UIImage& face = ScreenImage(world, name, &canvas, "UI/Button", at, kBottomButtonSize);
  UIText& text = face.gameObject().AddComponent<UIText>();
  StyleLabel(text, 48.0f, palette::kPanelText, true);
  text.text = label;
}

// The game screen as the lesson describes it. Only the lesson's run plays on it: when the three
// coins vanish (the trigger on the active block) the player's score takes their points and the
// lead indicator moves towards the player.
void BuildStagedScreen(SceneWorld& world, GameObject& canvas, Animator& run) {
  UIText& score = Plate(world, canvas, "LocalPlayerUI", "UI/Plate/Local", kLocalPlate, "You");
  StagedMotion& counting = score.gameObject().AddComponent<StagedMotion>();
  counting.animator = &run;
  counting.Captions["disapear"] = std::to_string(static_cast<int>(BasePoints(static_cast<int>(FieldObjectTypes::Coin)).value_or(0.0f)));
  Plate(world, canvas, "RemotePlayerUI", "UI/Plate/Remote", kRemotePlate, "Opponent");
  UIImage& timer = ScreenImage(world, "TurnTimeText", &canvas, "UI/Timer", kTimer, {150.0f, 150.0f});
  UIText& seconds = timer.gameObject().AddComponent<UIText>();
  StyleLabel(seconds, 64.0f, palette::kPanelText, true);
  seconds.text = "10";
  GameObject& track = ScreenImage(world, "LeadTrack", &canvas, "UI/LeadTrack", kLeadTrack, {660.0f, 44.0f})
                          .gameObject();
  StagedMotion& lead = ScreenImage(world, "Indicator", &track, "UI/LeadMarker", {}, {84.0f, 84.0f})
                           .gameObject()
                           .AddComponent<StagedMotion>();
  lead.animator = &run;
  lead.Clips["disapear"] = {KeyAt(0.5f, {}, Ease::Linear), KeyAt(1.2f, {-70.0f, 0.0f, 0.0f}, Ease::InOut)};
  ScreenImage(world, "localape", &canvas, "Character/Local/leerlauf/0", {100.0f, 1480.0f, 0.0f}, {180.0f, 240.0f});
  ScreenImage(world, "remoteape", &canvas, "Character/Remote/leerlauf/0", {980.0f, 1480.0f, 0.0f}, {180.0f, 240.0f});
  StagedButton(world, canvas, "PointTableButton", "Points", kSymbolsButton);
  StagedButton(world, canvas, "MenuButton", "Menu", kMenuButton);
}

// The symbol overview: every block with its name and what a run of three earns.
GameObject& BuildOverview(SceneWorld& world, GameObject& canvas) {
  GameObject& panel = ScreenImage(world, "SymbolOverview", &canvas, "UI/Panel", {540.0f, 1400.0f, 0.0f},
                                  {980.0f, 520.0f}).gameObject();
  panel.AddComponent<Animator>();
  PanelClips(panel.AddComponent<StagedMotion>(), "Open", "Close", {0.0f, 60.0f, 0.0f});
  ScreenLabel(world, "SymbolOverviewTitle", &panel, {0.0f, 215.0f, 0.0f}, 44.0f, palette::kPanelText, true).text =
      "Symbols and points";
  for (int code = 0; code < kBlockTypeCount; ++code) {
    const bool top = code < 4;
    const float x = top ? -360.0f + 240.0f * static_cast<float>(code) : -240.0f + 240.0f * static_cast<float>(code - 4);
    const float y = top ? 110.0f : -100.0f;
    ScreenImage(world, std::string("Symbol") + BlockName(code), &panel, "Block/" + std::to_string(code),
                {x, y, 0.0f}, {100.0f, 100.0f});
    const int points = static_cast<int>(BasePoints(code).value_or(0.0f));
    ScreenLabel(world, std::string("SymbolText") + BlockName(code), &panel, {x, y - 72.0f, 0.0f}, 30.0f).text =
        std::string(BlockName(code)) + " " + std::to_string(points);
  }
  return panel;
}

struct DialogParts {
  GameObject* box = nullptr;
  UIButton* next = nullptr;
  UIButton* skip = nullptr;
};

DialogParts BuildDialogBox(SceneWorld& world, GameObject& canvas, TutorialEventHandler& steps) {
  GameObject& holder = ScreenObject(world, "TutorialScreen", &canvas, {540.0f, 960.0f, 0.0f});
  holder.transform.localScale = kDialogUnits;
  GameObject& box = ScreenImage(world, "TutorialDialogBox", &holder, "UI/Panel", {}, kDialogSize).gameObject();
  box.transform.localScale = {1.0f / kDialogUnits.x, 1.0f / kDialogUnits.y, 1.0f};
  box.AddComponent<Animator>();
  PanelClips(box.AddComponent<StagedMotion>(), "OpenDB", "CloseDB", {0.0f, 16.0f, 0.0f});
  UIText& text = ScreenLabel(world, "DialogBoxText", &box, {0.0f, 38.0f, 0.0f}, 30.0f);
  box.AddComponent<DialogBoxProperties>().DialogBoxText = &text;
  auto& lines = box.AddComponent<DialogBoxLines>();
  lines.Source = &text;
  lines.LineSpacing = 40.0f;
  for (int i = 0; i < kDialogLines; ++i) {
    lines.Lines.push_back(&ScreenLabel(world, "DialogBoxLine" + std::to_string(i), &text.gameObject(), {}, 30.0f));
  }
  TutorialEventHandler* machine = &steps;
  UIButton& next = ScreenButton(world, "NextButton", &box, "Next", {200.0f, -112.0f, 0.0f}, {200.0f, 76.0f},
                                [machine] { machine->NextEvent(); });
  next.gameObject().AddComponent<UIImage>().sprite = Sprite{"UI/Button"};
  auto& look = next.gameObject().AddComponent<NextButtonLook>();
  look.tutorialEventHandler = machine;
  look.Button = &next;
  UIButton& skip = ScreenButton(world, "SkipButton", &box, "Skip", {-200.0f, -112.0f, 0.0f}, {200.0f, 76.0f}, [] {});
  return {&box, &next, &skip};
}

// Skip (and Escape) ask once whether to leave for the main menu; Escape on the question stays.
GameObject& BuildLeaveQuestion(Engine& engine, GameObject& canvas, GameObject& handler, UIButton& skip) {
  SceneWorld& world = engine.World();
  GameObject& question = ScreenImage(world, "LeaveTutorialQuestion", &canvas, "UI/Panel", {540.0f, 960.0f, 0.0f},
                                     {820.0f, 420.0f}).gameObject();
  ScreenLabel(world, "LeaveTutorialText", &question, {0.0f, 80.0f, 0.0f}, 50.0f, palette::kPanelText, true).text =
      "Leave the tutorial?";
  Engine* owner = &engine;
  ScreenButton(world, "LeaveTutorialButton", &question, "Leave", {-170.0f, -90.0f, 0.0f}, {300.0f, 130.0f},
               [owner] { owner->Scenes().LoadScene(kMainMenuScene); });
  ScreenButton(world, "StayInTutorialButton", &question, "Stay", {170.0f, -90.0f, 0.0f}, {300.0f, 130.0f},
               [&question] { question.SetActive(false); });
  question.SetActive(false);
  skip.onClick = [&question] { question.SetActive(true); };
  QuitOnEscapeOrBack& backKey = handler.AddComponent<QuitOnEscapeOrBack>();
  backKey.AddBackStep(question, [&question] { question.SetActive(false); });
  backKey.AskBeforeQuitting([&question] { question.SetActive(true); });
  return question;
}

// A touch target is a button drawn as its highlight (a ring, or the glow of a screen element).
UIButton& TouchTarget(SceneWorld& world, GameObject& canvas, const std::string& name, Vector3 at, Vector2 size,
                      const char* sprite, Color tint, TutorialEventHandler& steps) {
  TutorialEventHandler* machine = &steps;
  UIButton& target = ScreenButton(world, name, &canvas, "", at, size, [machine] { machine->ConfirmEvent(); });
  UIImage& look = target.gameObject().AddComponent<UIImage>();
  look.sprite = Sprite{sprite};
  look.color = tint;
  return target;
}

// E[0]-E[6] and E[12]-E[14] over what they name; E[7]-E[11] are not used. Made before the
// staged screen, so that the glows stand behind the elements they frame.
std::vector<GameObject*> BuildHighlights(SceneWorld& world, GameObject& canvas, const Camera& camera,
                                         TutorialScene& scene) {
  std::vector<GameObject*> marks(TutorialHandler::kEventObjectCount, nullptr);
  marks[0] = &Halo(world, canvas, "HighlightMenuButton", kMenuButton, {330.0f, 170.0f});
  marks[1] = &Halo(world, canvas, "HighlightLocalPlayer", kLocalPlate, {450.0f, 300.0f});
  marks[2] = &Halo(world, canvas, "HighlightRemotePlayer", kRemotePlate, {450.0f, 300.0f});
  marks[3] = &Halo(world, canvas, "HighlightTurnTime", kTimer, {200.0f, 200.0f});
  marks[4] = &Rings(world, canvas, camera, "HighlightPreview", StagedPreviewCells());
  marks[5] = &Rings(world, canvas, camera, "HighlightRun", StagedRunCells());
  const float unit = PixelsPerUnit(camera);
  scene.squareTarget = &TouchTarget(world, canvas, "MarkedSquare", OnScreen(camera, SlotPosition(kTutorialPushSlot)),
                                    {1.2f * unit, 1.2f * unit}, "Block/Selected", Color{}, *scene.steps);
  marks[6] = &scene.squareTarget->gameObject();
  marks[12] = &Rings(world, canvas, camera, "HighlightFloating", StagedFloatingCells());
  scene.overviewTarget =
      &TouchTarget(world, canvas, "SymbolsTarget", kSymbolsButton, {330.0f, 170.0f}, "UI/Panel", kHaloColor, *scene.steps);
  marks[13] = &scene.overviewTarget->gameObject();
  // "Click here" points at what it names: an arrow above the Points button, shown with its target.
  UIImage& arrow = ScreenImage(world, "SymbolsTargetArrow", marks[13], "UI/TurnArrow", {0.0f, 150.0f, 0.0f},
                               {110.0f, 110.0f});
  arrow.gameObject().transform.localRotation = Quaternion::Euler(0.0f, 0.0f, -90.0f);
  arrow.color = palette::kLocal;
  marks[14] = &Halo(world, canvas, "HighlightLead", kLeadTrack, {720.0f, 120.0f});
  for (GameObject* mark : marks) {
    if (mark) {
      mark->AddComponent<HighlightPulse>();
    }
  }
  return marks;
}
}  // namespace

TutorialScene BuildTutorialScene(Engine& engine) {
  SceneWorld& world = engine.World();
  TutorialScene scene;
  GameObject& handler = world.Create("TutorialHandler");
  scene.handler = &handler;
  scene.sound = &handler.AddComponent<TutorialSoundHandler>();
  scene.steps = &handler.AddComponent<TutorialEventHandler>();
  scene.script = &handler.AddComponent<TutorialHandler>();

  const Camera& camera = BuildTutorialCamera(engine);
  GameObject& canvas = world.Create("Canvas");
  canvas.AddComponent<UICanvas>();
  scene.script->TutorialEventObjects = BuildHighlights(world, canvas, camera, scene);
  std::vector<GameObject*> staged = BuildTutorialStage(engine, canvas, camera);
  BuildStagedScreen(world, canvas, *staged[kStagedActiveBlock]->GetComponent<Animator>());
  staged[kStagedOverview] = &BuildOverview(world, canvas);
  scene.script->TutorialObjects = std::move(staged);
  const DialogParts dialog = BuildDialogBox(world, canvas, *scene.steps);
  scene.dialogBox = dialog.box;
  scene.nextButton = dialog.next;
  scene.script->TutorialDialogBox = dialog.box;
  scene.sound->tutorialHandler = scene.script;
  scene.leaveQuestion = &BuildLeaveQuestion(engine, canvas, handler, *dialog.skip);
  return scene;
}

void RegisterTutorialScene(Engine& engine, std::function<void(Vector2 screen)> autopilotPress) {
  engine.Scenes().RegisterScene(kTutorialScene, SceneName(kTutorialScene), [autopilotPress](Engine& e) {
    const TutorialScene scene = BuildTutorialScene(e);
    if (autopilotPress) {
      auto& pilot = scene.handler->AddComponent<TutorialAutopilot>();
      pilot.Press = autopilotPress;
      pilot.tutorialEventHandler = scene.steps;
    }
  });
}

}  // namespace mb
