/*
 * Appends a board object to the event's list without checking for duplicates.
 */
#include "events/GameEvent.h"

#include "board/FieldObject.h"

namespace mb {

void GameEvent::AddEventObject(FieldObject* eventObject) { EventObjects.emplace_back(eventObject); }

}  // namespace mb
