#pragma once
// The board driver: the per-frame heart of a game scene. It turns presses into a push, animates
// the push and the drop that follows, searches the settled board for runs, and refills it. The
// rules run on the board's value (Board); the scene's blocks are its view (BoardBlocks), moved
// from what the rules return.

#include <array>
#include <vector>

#include "board/BoardState.h"
#include "board/FieldObject.h"
#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "events/GameEvent.h"

namespace mb {

class Animator;
class Camera;
class ComputerOpponent;
class GameEventHandler;
class MatchController;
class SlotWobble;
class SoundHandler;
class UIText;
class WinCondition;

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
  // Puts a refill's codes on the board's empty cells and its new blocks, which the event
  // slides in, in the view; a refill received from the other device goes through here too.
  void FillBoard(GameEvent& refill);
  // 1 - (1 - t)^n: the ease-out of a push.
  static float SmoothStop(float t, int n);

  // Searches the settled board, hands the best run (and a combo) to the event queue; true when
  // a run event was handed over.
  bool CheckField();
  // Scans line 0-14 of the board in its reading order, listing its runs in TableEvents; true
  // when it has one.
  bool CheckRow(int line);
  // Extends the run that starts at position index of the line.
  void CheckNext(int line, int index);
  // Price of a run: base points times the multiplier, rounded; twice for four, thrice for five.
  int CalculatePoints(int id, int count);
  void ClearObjectsMarkers();

  // Commits the active block at slot; remoteUpdate marks a push made on this device.
  void UpdateTurn(int slot, bool remoteUpdate);
  // Shows a selection, this device's press or the opponent's: the active block moves to the
  // slot, a time-out pushes there, its wobble restarts and the match's listeners hear of it.
  void SelectSlot(int slot);
  // After a settled turn: hands over a win or loss event when the lead decides the match.
  bool CheckWinCondition();
  void TogglePointTable();

  // The slot a press on the board plane at (x, y) selects; -1 for the corners beside the top
  // row, which keep the current selection.
  static int SlotForPress(float x, float y);

  // The resting board: 25 codes, index 5 * y + x, -1 for an empty cell.
  const BoardState::Codes& BoardCodes() const { return Board.AllCodes(); }
  // Puts a block of the scene on a cell of the board: the board build and tests use it.
  void PlaceBlock(Cell cell, FieldObject& block);

  const GameVariant Variant;

  MatchController* multiplayerHandler = nullptr;  // the match controller of the scene
  SoundHandler* soundHandler = nullptr;
  GameEventHandler* gameEventHandler = nullptr;

  WinCondition* conditionHandler = nullptr;
  ComputerOpponent* sp_AITurn = nullptr;  // single player only
  UIText* LocalLevelText = nullptr;
  UIText* RemoteLevelText = nullptr;  // single player: the computer's level
  UIText* LocalPointText = nullptr;
  Camera* SceneCamera = nullptr;
  Animator* PointTableObject = nullptr;
  bool PointTableActive = false;

  // The board's state, and the scene block standing for each occupied cell (its view).
  BoardState Board;
  std::array<ObjRef<FieldObject>, kCellCount> BoardBlocks;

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
  std::array<float, 5> HitLengths{};
  float allLength = 0.0f;

  // Turn
  std::array<Vector3, 15> InsertSlots{};
  ObjRef<FieldObject> CurrentObject;
  ObjRef<FieldObject> LastObject;
  bool BlockPushDone = false;
  bool EventEndCheck = false;
  Vector3 lastSlotPosition;
  float NextInputTime = 0.0f;
  float InputBlockSeconds = 0.175f;
  bool TurnEndWarning = false;
  float TurnEndWarningTime = kNotScheduled;
  int ActiveSelection = -1;
  bool FieldRefilled = false;

  // Run search
  bool FirstCheck = false;
  int InsertslotID = 0;
  int numMatchCount = 0;
  int startIndex = 0;
  int endIndex = 0;
  std::vector<GameEvent> TableEvents;
  std::vector<Cell> ClearedCells;  // of the runs handed over, until the next drop

  // Push animation tuning: progress is SmoothStop(PushSpeed * PushTime, PushEase).
  float PushSpeed = 1.6f;
  int PushEase = 5;
  float DropSpeed = 5.5f;  // units per second

 protected:
  void AnimatePush();
  void AnimateDrop();
  void ThrowOffBoard(FieldObject& block, bool leftExit);
  void FindCompanions();
  ObjRef<FieldObject>& BlockAt(Cell cell) { return BoardBlocks[static_cast<std::size_t>(5 * cell.y + cell.x)]; }
  // Whether positions i and i + 1 of the line hold neighbours of one run.
  bool SameRun(int line, int i) const;
  // A run handed to the event queue is removed by it before the next drop starts, which takes
  // its cells off the board's value and view.
  void NoteClearedRun(const GameEvent& run);
  void TakeClearedRunsOff();
  // Returns true when the step ends here (the match is over).
  bool HandleEndOfEvents();
  void StepTurnTimer();
  void StepTurnPassing();
  void StepInput();
  void StepComputerOpponent();
  void TurnSettled();
  void PlaceActiveBlock(int slot);
};

class SP_GameHandler : public GameHandler {
 public:
  SP_GameHandler() : GameHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
