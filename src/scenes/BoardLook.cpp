#include "scenes/BoardLook.h"

#include <cmath>
#include <string>

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "scenes/ScreenParts.h"

namespace mb {

namespace {
// The frame, the notches and the selection ring lie in the blocks' plane (z = 0), so that they
// are seen at the blocks' scale and the cells and slots sit exactly where blocks and presses
// land; their orders keep them behind the blocks. The ledge and the preview panel stand behind.
constexpr float kFloorDepth = 0.5f;
constexpr float kPanelDepth = 0.6f;
constexpr int kFrameOrder = -3;
constexpr int kNotchOrder = -2;
constexpr int kRingOrder = -1;

SpriteRenderer& ScenePicture(SceneWorld& world, const std::string& name, const std::string& sprite, Vector3 at,
                             Vector3 scale) {
  GameObject& object = world.Create(name);
  object.transform.localPosition = at;
  object.transform.localScale = scale;
  SpriteRenderer& picture = object.AddComponent<SpriteRenderer>();
  picture.sprite = Sprite{sprite};
  return picture;
}

// The notch art points down, into the board from the top; the sides turn it to point inwards.
float NotchTurn(int slot) {
  switch (SlotDirection(slot)) {
    case 0: return 90.0f;    // left side, pointing right
    case 2: return -90.0f;   // right side, pointing left
    default: return 0.0f;
  }
}
}  // namespace

std::array<SpriteRenderer*, kSlotCount> BuildBoardPictures(Engine& engine, GameObject& canvas, const Camera* camera) {
  SceneWorld& world = engine.World();
  ScreenImage(world, "Backdrop", &canvas, "Scene/Background", {540.0f, 960.0f, 0.0f}, {1080.0f, 1920.0f}, -1);
  const float mid = (kBoardSize - 1) * 0.5f;
  ScenePicture(world, "BoardFrame", "Board/Frame", {mid, mid, 0.0f}, {5.6f, 5.6f, 1.0f}).sortingOrder = kFrameOrder;
  ScenePicture(world, "BoardFloor", "Board/Floor", {mid, -1.05f, kFloorDepth}, {6.6f, 1.1f, 1.0f});

  // The preview column stands on a panel of its own beside the board.
  ScenePicture(world, "PreviewPanel", "UI/Panel", {7.0f, 2.7f, kPanelDepth}, {1.3f, 4.2f, 1.0f});
  if (camera) {
    const Vector3 caption = camera->WorldToScreenPoint({7.0f, 5.0f, 0.0f});
    ScreenLabel(world, "PreviewCaption", &canvas, {caption.x, caption.y, 0.0f}, 30.0f, palette::kPanelText, true).text =
        "Next";
  }

  std::array<SpriteRenderer*, kSlotCount> notches{};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SpriteRenderer& notch =
        ScenePicture(world, "SlotNotch" + std::to_string(slot), "Slot/Notch", SlotPosition(slot), {0.62f, 0.62f, 1.0f});
    notch.sortingOrder = kNotchOrder;
    notch.gameObject().transform.localRotation = Quaternion::AngleAxis(NotchTurn(slot), Vector3::Forward());
    notches[static_cast<std::size_t>(slot)] = &notch;
  }
  return notches;
}

SlotCues& BuildBoardLook(Engine& engine, GameObject& canvas, GameHandler& board, MatchController& match) {
  SceneWorld& world = engine.World();
  const std::array<SpriteRenderer*, kSlotCount> notches = BuildBoardPictures(engine, canvas, board.SceneCamera);
  GameObject& cuesObject = world.Create("SlotCues");
  SlotCues& cues = cuesObject.AddComponent<SlotCues>();
  cues.board = &board;
  cues.match = &match;
  cues.Notches = notches;
  SpriteRenderer& ring = ScenePicture(world, "SelectionRing", "Block/Selected", {}, {1.25f, 1.25f, 1.0f});
  ring.sortingOrder = kRingOrder;
  cues.SelectionRing = &ring.gameObject();
  cues.SelectionRing->SetActive(false);
  cues.Hint = &ScreenLabel(world, "PlayHint", &canvas, {540.0f, 215.0f, 0.0f}, 32.0f, palette::kWhite, true);
  cues.Hint->outline = 3.0f;
  return cues;
}

bool SlotCues::Choosing() const {
  return board && match && board->CurrentObject && std::isfinite(match->TurnOverTime) && !match->TurnOver &&
         !match->GameDone;
}

int SlotCues::SlotUnder(Vector2 screen) const {
  if (!board || !board->SceneCamera) {
    return -1;
  }
  // The same mapping and zones the board applies to a press.
  const float depth = std::fabs(board->SceneCamera->transform().Position().z);
  const Vector3 p = board->SceneCamera->ScreenToWorldPoint({screen.x, screen.y, depth});
  if (!(p.y > -0.5f && p.x > -1.5f && p.x < 6.0f)) {
    return -1;
  }
  return GameHandler::SlotForPress(p.x, p.y);
}

void SlotCues::Update() {
  const bool choosing = Choosing();
  int hovered = -1;
  Vector2 pointer;
  if (choosing && match->MyTurn && engine().Input().PointerPosition(pointer)) {
    hovered = SlotUnder(pointer);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (SpriteRenderer* notch = Notches[static_cast<std::size_t>(slot)]) {
      notch->sprite.name = slot == hovered ? "Slot/NotchGlow" : "Slot/Notch";
    }
  }
  if (Hint) {
    Hint->text = choosing && match->MyTurn ? "Tap a slot to aim, tap it again to push" : "";
  }
  const int selected = board ? board->ActiveSelection : -1;
  const bool ring = choosing && IsSlot(selected);
  if (SelectionRing) {
    SelectionRing->SetActive(ring);
    if (ring) {
      SelectionRing->transform.localPosition = SlotPosition(selected);
    }
  }
}

}  // namespace mb
