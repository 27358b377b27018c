#include "events/GameEventHandler.h"

#include "engine/Engine.h"

namespace mb {

void GameEventHandler::AddEvent(GameEvent gameEvent) {
  LastAddedEventType = gameEvent.EventType;
  GameEvents.push_back(std::move(gameEvent));
}

void GameEventHandler::SpawnRemoveEffect(Vector3 position, float lifetime) {
  if (EventRemoveEffects.empty() || !EventRemoveEffects.front()) {
    return;
  }
  GameObject& effect = engine().World().Instantiate(EventRemoveEffects.front(), position);
  engine().World().Destroy(effect, lifetime);
}

}  // namespace mb
