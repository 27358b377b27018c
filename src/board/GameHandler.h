#pragma once
// The board driver: the per-frame heart of a game scene. It turns presses into a push, animates
// the push and the drop that follows, searches the settled board for runs, and refills it.

#include <array>
#include <limits>
#include <vector>

#include "board/FieldObject.h"
#include "board/Variant.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"

namespace mb {

class GameEventHandler;
class MatchController;
class SoundHandler;

class GameHandler : public Component {
 public:
  explicit GameHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Awake() override;
  void Start() override;
  void Update() override;

  // Slides pushObj (standing on its slot) into the board along dir (0 = +x, 1 = -y, 2 = -x),
  // shoving the unbroken chain in front of it one cell along.
  void InsertFruit(int dir, FieldObject* pushObj);
  // Finds every block that lost its support and starts their fall; true when any must fall.
  bool DropCheck();
  // Counts the empty cells per column and decides whether the board is refilled now.
  bool FieldRefillCheck();
  // Draws the new blocks for the counted cells and hands the refill event to the queue.
  void RefillField();
  // 1 - (1 - t)^n: the ease-out of a push.
  static float SmoothStop(float t, int n);

  // The resting board: 25 codes, index 5 * y + x, -1 for an empty cell.
  std::array<int, 25> BoardCodes() const;

  const GameVariant Variant;

  MatchController* multiplayerHandler = nullptr;  // the match controller of the scene
  SoundHandler* soundHandler = nullptr;
  GameEventHandler* gameEventHandler = nullptr;

  GroupMask FieldObjectLayerMask = 0;  // blocks and floor pieces
  GroupMask BlockLayerMask = 0;        // blocks only

  // Push and drop
  std::vector<ObjRef<FieldObject>> ObjectsToPush;
  std::vector<Vector3> ObjectsToPushStart;
  std::vector<Vector3> ObjectsToPushTargets;
  bool PushRow = false;
  float PushTime = 0.0f;
  bool Drop = false;
  bool BlockFall = false;
  bool CheckPlayField = false;
  float nextDropSoundTime = 0.0f;
  std::vector<RaycastHit> ObjectRow;
  std::array<float, 5> HitLengths{};
  float allLength = 0.0f;

  // Push animation tuning: progress is SmoothStop(PushSpeed * PushTime, PushEase).
  float PushSpeed = 1.6f;
  int PushEase = 5;
  float DropSpeed = 5.5f;  // units per second

 protected:
  void AnimatePush();
  void AnimateDrop();
  void ThrowOffBoard(FieldObject& block, bool leftExit);
  void FindCompanions();
};

class SP_GameHandler : public GameHandler {
 public:
  SP_GameHandler() : GameHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
