#include "scenes/MatchPanels.h"

#include <cmath>
#include <memory>
#include <string>

#include "board/FieldObjectTypes.h"
#include "common/SceneCatalogue.h"
#include "common/VariantComponents.h"
#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "match/SP_SingleplayerHandler.h"
#include "scenes/GameScreen.h"
#include "scenes/ScreenParts.h"
#include "ui/UI_Widgets.h"
#include "ui/UI_PointtableHandler.h"

namespace mb {

void BuildPointTable(Engine& engine, GameObject& canvas, GameVariant variant, GameHandler& board,
                     MatchController& match) {
  SceneWorld& world = engine.World();
  GameObject& panel = ScreenImage(world, "PointTablePanel", &canvas, "UI/Panel", {540.0f, -200.0f, 0.0f},
                                  layout::kPointTable).gameObject();
  panel.SetActive(false);
  ScreenLabel(world, "PointTableTitle", &panel, {0.0f, 92.0f, 0.0f}, 34.0f, palette::kPanelText, true).text =
      "Three in a row";
  auto& table = AddVariantComponent<UI_PointtableHandler, SP_UI_PointtableHandler>(panel, variant);
  table.multiplayerHandler = &match;
  for (int code = 0; code < kBlockTypeCount; ++code) {
    // The row is laid out for seven kinds: code 0 stands at -420, code 3 at 0 and code 6 at 420.
    // Another kBlockTypeCount would need a new start or spacing to stay centred.
    const float x = -420.0f + 140.0f * static_cast<float>(code);
    ScreenImage(world, "PointTableIcon" + std::to_string(code), &panel, "Block/" + std::to_string(code),
                {x, 15.0f, 0.0f}, {96.0f, 96.0f});
    UIText& price = ScreenLabel(world, "PointTableText" + std::to_string(code), &panel, {x, -80.0f, 0.0f}, 40.0f,
                                palette::kPanelText, true);
    // The result of BasePoints is dereferenced unchecked, so each code below kBlockTypeCount needs
    // a price. The cast drops any fraction.
    price.text = std::to_string(static_cast<int>(*BasePoints(code)));
    table.TablePointTexts[static_cast<std::size_t>(code)] = &price;
  }
  // The look lives on an object of its own: on the panel it would stop being stepped once it hid
  // the panel, and could never open it again.
  auto& look = world.Create("PointTableLook").AddComponent<PointTableLook>();
  look.board = &board;
  look.Panel = &panel;
  // The board's panel is an animator that receives "Open" and "Close"; the picture follows the flag.
  ScreenButton(world, "PointTableButton", &canvas, "Points", {170.0f, 100.0f, 0.0f}, layout::kPointsButton,
               [&board] { board.TogglePointTable(); });
}

void PointTableLook::Start() {
  if (Panel) {
    Panel->transform.localPosition.y = ClosedY;
    Panel->SetActive(false);
  }
}

void PointTableLook::Update() {
  if (!board || !Panel) {
    return;
  }
  const float target = board->PointTableActive ? OpenY : ClosedY;
  float& y = Panel->transform.localPosition.y;
  // Each update covers a share of the remaining way, so the slide slows towards its end. At speed
  // 6 and a frame of 1/60 second the share is 0.1, and the first step from -200 towards 330 is 53.
  // The limit of 1 keeps a long frame from overshooting.
  const float step = std::min(1.0f, Speed * Time().smoothDeltaTime);
  y += (target - y) * step;
  // Shrinking steps would only creep towards the target. Snapping within half a unit makes y
  // exactly ClosedY, which the test below needs to hide the panel.
  if (std::fabs(target - y) < 0.5f) {
    y = target;
  }
  // While closing, the panel stays active until it has arrived; while opening, it is active from
  // the first update on.
  Panel->SetActive(board->PointTableActive || y > ClosedY);
}

namespace {
// A choice that waits for the player dims the whole screen behind its panel, so the busy board
// does not show through and the panel is plainly the thing to answer. The root is what is shown
// and hidden; the panel box is returned.
GameObject& DimmedPanel(SceneWorld& world, GameObject& root, const std::string& boxName, Vector2 boxSize) {
  // The root is moved to the canvas centre, so its full-size rectangle covers the screen and the
  // box is placed relative to the middle.
  root.transform.localPosition = {540.0f, 960.0f, 0.0f};
  root.AddComponent<UIRect>(1080.0f, 1920.0f);
  UIImage& dim = root.AddComponent<UIImage>();
  dim.sprite = Sprite{"Scene/Background"};  // opaque, so tinted black it draws as a plain see-through fill
  dim.color = Color{0.0f, 0.0f, 0.0f, 0.45f};
  return ScreenImage(world, boxName, &root, "UI/Panel", {0.0f, 20.0f, 0.0f}, boxSize).gameObject();
}
}  // namespace

void BuildDifficultyPanel(Engine& engine, GameObject& root, SP_SingleplayerHandler& match) {
  SceneWorld& world = engine.World();
  GameObject& panel = DimmedPanel(world, root, "DifficultyPanelBox", {820.0f, 1000.0f});
  ScreenLabel(world, "DifficultyTitle", &panel, {0.0f, 400.0f, 0.0f}, 50.0f, palette::kPanelText, true).text =
      "Choose your opponent";
  struct Choice {
    const char* name;
    const char* label;
    float factor;
  };
  static constexpr Choice kChoices[] = {{"DifficultyButton/Easy", "Easy", 0.25f},
                                        {kDifficultyNormalButton, "Normal", 0.5f},
                                        {"DifficultyButton/Hard", "Hard", 0.8f},
                                        {"DifficultyButton/Expert", "Expert", 1.0f}};
  Engine* owner = &engine;
  float y = 260.0f;
  for (const Choice& choice : kChoices) {
    const float factor = choice.factor;
    ScreenButton(world, choice.name, &panel, choice.label, {0.0f, y, 0.0f}, layout::kChoiceButton,
                 [&match, factor, owner] {
                   owner->SetService(std::make_shared<ChosenDifficulty>(ChosenDifficulty{factor}));
                   match.SetDiffuculty(factor);
                 });
    y -= 150.0f;
  }
  // Back and Escape return to the main menu, as from any other page that has not started yet.
  auto back = [owner] { owner->Scenes().LoadScene(kMainMenuScene); };
  ScreenButton(world, kDifficultyBackButton, &panel, "Back", {0.0f, -345.0f, 0.0f}, {400.0f, 120.0f}, back);
  root.AddComponent<BackKey>().back = back;
  // A rematch keeps the strength the player chose for the match before it.
  root.AddComponent<ChosenDifficultyReplay>().match = &match;
}

void ForgetChosenDifficulty(Engine& engine) { engine.ResetService<ChosenDifficulty>(); }

void ChosenDifficultyReplay::Update() {
  if (done_ || !match) return;
  done_ = true;
  // Only a match still waiting for its strength (an invented opponent brings its own).
  const ChosenDifficulty* chosen = engine().FindService<ChosenDifficulty>();
  if (chosen && !match->GameReady) {
    match->SetDiffuculty(chosen->factor);
  }
}

}  // namespace mb
