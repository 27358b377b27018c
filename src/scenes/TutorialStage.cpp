#include "scenes/TutorialStage.h"

#include <string>

#include "board/BoardGeometry.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "scenes/BoardLook.h"
#include "tutorial/StagedMotion.h"

namespace mb {

namespace {
// The game's preview column, top to bottom.
constexpr std::array<Vector3, 3> kPreview{{{7.0f, 3.95f, 0.0f}, {7.0f, 2.7f, 0.0f}, {7.0f, 1.45f, 0.0f}}};

constexpr int D = 0, C = 1, S = 2, B = 3, K = 4, O = 5, G = 6;

StagedMotion& Block(SceneWorld& world, std::vector<GameObject*>& staged, int entry, int type, Vector3 at) {
  GameObject& object = world.Create("TutorialBlock" + std::to_string(entry));
  object.transform.localPosition = at;
  object.AddComponent<SpriteRenderer>().sprite = Sprite{"Block/" + std::to_string(type)};
  object.AddComponent<Animator>();
  staged[static_cast<std::size_t>(entry)] = &object;
  return object.AddComponent<StagedMotion>();
}

// The coin from the top of the preview: to the top centre, round to the slot, into the row, gone.
void ActiveBlockClips(StagedMotion& motion) {
  const Vector3 arrival = SlotPosition(kArrivalSlot) - kPreview[0];
  const Vector3 slot = SlotPosition(kTutorialPushSlot) - SlotPosition(kArrivalSlot);
  const Vector3 corner{slot.x, 0.0f, 0.0f};
  motion.Clips["step1"] = {KeyAt(0.35f, {arrival.x * 0.5f, arrival.y + 0.9f, 0.0f}, Ease::Out),
                           KeyAt(0.8f, arrival, Ease::InOut)};
  motion.Clips["step2"] = {KeyAt(0.35f, corner, Ease::InOut), KeyAt(0.9f, slot, Ease::InOut)};
  motion.Clips["push1"] = {KeyAt(0.4f, {-1.0f, 0.0f, 0.0f}, Ease::InOut)};
}

// A cleared block swells a little, then shrinks away.
void ClearClip(StagedMotion& motion) {
  motion.Clips["disapear"] = {KeyAt(0.15f, {}, Ease::Out, 1.0f, {1.15f, 1.15f, 1.0f}),
                              KeyAt(0.5f, {}, Ease::In, 0.0f, {0.0f, 0.0f, 1.0f})};
}

// A floating block falls one cell and squashes as it lands.
void DropClip(StagedMotion& motion) {
  const Vector3 down{0.0f, -1.0f, 0.0f};
  motion.Clips["drop"] = {KeyAt(0.35f, down, Ease::In), KeyAt(0.43f, down, Ease::Out, 1.0f, {1.12f, 0.86f, 1.0f}),
                          KeyAt(0.55f, down, Ease::Out)};
}

void BuildBoardBlocks(SceneWorld& world, std::vector<GameObject*>& staged) {
  const std::array<int, 31> types = StagedBlockTypes();
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      const int entry = StagedCell(x, y);
      if (entry >= kStagedOverview || types[static_cast<std::size_t>(entry)] < 0) {
        continue;
      }
      StagedMotion& motion = Block(world, staged, entry, types[static_cast<std::size_t>(entry)], CellPosition(x, y));
      if (y == 0) {
        // The bottom row takes the push; its leftmost block is shoved off the board and falls.
        motion.Clips["push1"] = {KeyAt(0.4f, {-1.0f, 0.0f, 0.0f}, Ease::InOut)};
        if (x == 0) {
          motion.Clips["push1"].push_back(KeyAt(0.9f, {-1.6f, -3.0f, 0.0f}, Ease::In, 0.0f));
        }
        ClearClip(motion);
      } else if (x >= 2) {
        DropClip(motion);
      }
    }
  }
}

// The preview column follows the active block's departure: the two below move up and a new
// block grows in at the bottom.
void BuildPreview(SceneWorld& world, std::vector<GameObject*>& staged) {
  const std::array<int, 31> types = StagedBlockTypes();
  StagedMotion& active = Block(world, staged, kStagedActiveBlock, types[0], kPreview[0]);
  ActiveBlockClips(active);
  ClearClip(active);
  Animator* departure = active.gameObject().GetComponent<Animator>();
  for (int i = 1; i <= 3; ++i) {
    const Vector3 at = i < 3 ? kPreview[static_cast<std::size_t>(i)] : kPreview[2] + Vector3::Down();
    StagedMotion& motion = Block(world, staged, i, types[static_cast<std::size_t>(i)], at);
    motion.animator = departure;
    const Vector3 up = i < 3 ? kPreview[static_cast<std::size_t>(i) - 1] - at : Vector3::Up();
    motion.Clips["step1"] = {KeyAt(0.5f, up, Ease::Out)};
    if (i == 3) {
      motion.StartAlpha = 0.0f;
    }
  }
}
}  // namespace

std::vector<Vector3> StagedPreviewCells() { return {kPreview.begin(), kPreview.end()}; }
std::vector<Vector3> StagedRunCells() { return {CellPosition(2, 0), CellPosition(3, 0), CellPosition(4, 0)}; }
std::vector<Vector3> StagedFloatingCells() {
  return {CellPosition(2, 1), CellPosition(3, 1), CellPosition(4, 1), CellPosition(2, 2), CellPosition(3, 2),
          CellPosition(4, 2)};
}

std::array<int, 31> StagedBlockTypes() {
  std::array<int, 31> types;
  types.fill(-1);
  types[kStagedActiveBlock] = C;
  types[1] = K;
  types[2] = G;
  types[3] = O;
  // Columns bottom to top. After the push the bottom row reads cherry, star, coin, coin, coin.
  const int board[kBoardSize][4] = {{B, G, O, S}, {K, D, B, G}, {S, O, K, -1}, {C, G, D, -1}, {C, B, S, -1}};
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < 4; ++y) {
      types[static_cast<std::size_t>(StagedCell(x, y))] = board[x][y];
    }
  }
  return types;
}

Camera& BuildTutorialCamera(Engine& engine) {
  GameObject& object = engine.World().Create("Main Camera");
  object.transform.localPosition = {3.0f, 2.9f, -11.6f};
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = 70.0f;
  return camera;
}

std::vector<GameObject*> BuildTutorialStage(Engine& engine, GameObject& canvas, const Camera& camera) {
  SceneWorld& world = engine.World();
  std::vector<GameObject*> staged(31, nullptr);
  BuildBoardPictures(engine, canvas, &camera);
  BuildBoardBlocks(world, staged);
  BuildPreview(world, staged);
  return staged;
}

}  // namespace mb
