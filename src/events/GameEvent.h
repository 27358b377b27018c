#pragma once
// One timed game event: a cleared run, a combo, a turn banner, a refill, the end of the match.
// It carries everything it needs, because the board may have changed by the time it plays.

#include <array>
#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace mb {

class FieldObject;

enum GameEventType : int {
  kEventRunCleared = 0,
  kEventLocalTurn = 1,
  kEventOpponentTurn = 2,
  kEventNothing = 3,
  kEventCombo = 4,
  kEventWon = 5,
  kEventLost = 6,
  kEventRefill = 7,
};

class GameEvent {
 public:
  GameEvent() = default;
  explicit GameEvent(int eventType) : EventType(eventType) {}
  GameEvent(int eventType, float eventDuration) : EventType(eventType), EventDuration(eventDuration) {}

  void AddEventObject(FieldObject* eventObject);
  void AddEventPoints(int eventPoints) { EventPoints += eventPoints; }

  int EventType = 0;
  float EventDuration = 0.0f;  // seconds; the absolute end time once active
  float DeleteOffset = 1.0f;   // seconds; the absolute removal time once active, +inf when done
  int BlockType = 0;
  std::vector<ObjRef<FieldObject>> EventObjects;
  int EventPoints = 0;
  bool EventActive = false;
  bool UseSpriteEffect = false;
  std::weak_ptr<GameObject> EventSpriteObject;
  bool UseRemoveEffect = false;
  bool UseSpawnEffect = false;
  float SpawnEffectDuration = 0.0f;
  bool UseEndEffect = false;
  float EndEffectDuration = 0.0f;
  int EventComboCounter = 0;
  bool FillEvent = false;
  std::array<int, 5> FillRows{};
  std::vector<int> FillBlockTypes;
  bool FillBlocksCreated = false;
  int addindex = 0;
  std::vector<Vector3> FillTargetPositions;
  std::vector<Vector3> FillStartPositions;
  float MoveTime = 0.0f;
  float MoveDuration = 1.5f;
  std::vector<ObjRef<FieldObject>> blocks;
  int InsertIndex = -1;
};

}  // namespace mb
