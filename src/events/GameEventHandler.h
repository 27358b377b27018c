#pragma once
// The queue of timed game events of a game scene. Producers append; the queue presents one
// event at a time, in order, and the board driver waits while it is busy.

#include <deque>
#include <vector>

#include "board/Variant.h"
#include "engine/Component.h"
#include "engine/Scene.h"
#include "events/GameEvent.h"

namespace mb {

class GameEventHandler : public Component {
 public:
  explicit GameEventHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  // Appends the event and remembers its type as the last added.
  void AddEvent(GameEvent gameEvent);

  // One instance of the first removal effect at a position, gone after lifetime seconds.
  void SpawnRemoveEffect(Vector3 position, float lifetime);

  const GameVariant Variant;

  std::vector<Prefab> EventRemoveEffects;

  bool IsPlayingEvent = false;
  int LastEventType = -1;
  int LastAddedEventType = -1;
  std::deque<GameEvent> GameEvents;
  int ComboCounter = 0;
  bool showText = true;
};

class SP_GameEventHandler : public GameEventHandler {
 public:
  SP_GameEventHandler() : GameEventHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
