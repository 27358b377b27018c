/*
 * Gives a block its code and sprite and carries out its timed removal. Stepping is off from Awake
 * on, and arming the timer switches it on. The first step at or after the set time plays the
 * effect and sound, schedules the object's destruction and switches stepping off again.
 */
#include "board/FieldObject.h"

#include <string>

#include "engine/Engine.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"

namespace mb {

// Keeps both handlers once found; while either is missing, each call searches again by the
// variant's tag.
void FieldObject::FindCompanions() {
  if (soundHandler && gameEventHandler) {
    return;
  }
  if (GameObject* handler = engine().World().FindWithTag(GameHandlerTag(Variant))) {
    soundHandler = handler->GetComponent<SoundHandler>();
    gameEventHandler = handler->GetComponent<GameEventHandler>();
  }
}

void FieldObject::Start() {
  if (!ObjectSpriteRenderer) {
    ObjectSpriteRenderer = gameObject().GetComponent<SpriteRenderer>();
  }
  FindCompanions();
}

void FieldObject::SetObjectType(int x) {
  gameObject().name = std::to_string(x);
  ObjectTypeAsInt = x;
  if (IsBlockType(x)) {
    ObjectType = static_cast<FieldObjectTypes>(x);
    // The type may be set before Start has run, so the renderer is fetched on demand; without one
    // the type is still stored.
    if (ObjectSpriteRenderer || (ObjectSpriteRenderer = gameObject().GetComponent<SpriteRenderer>())) {
      ObjectSpriteRenderer->sprite = ObjectIcons[static_cast<std::size_t>(x)];
    }
    return;
  }
  Log().Error(Logger::Text("SetObjectType: Unkown ID: ", x));
  const int current = static_cast<int>(ObjectType);
  if (!IsBlockType(current)) {
    Log().Error(Logger::Text("SetObjectType: Unkown Type: ", current));
    return;
  }
  if (ObjectSpriteRenderer || (ObjectSpriteRenderer = gameObject().GetComponent<SpriteRenderer>())) {
    ObjectSpriteRenderer->sprite = ObjectIcons[static_cast<std::size_t>(current)];
  }
}

// The step only runs the removal timer: a board holds dozens of blocks and few are timed.
void FieldObject::Awake() { SetStepping(false); }

void FieldObject::InitziateRemoveEffect(float removeTime) {
  RemoveTime = removeTime;
  RemoveDelayActive = true;
  SetStepping(true);
}

void FieldObject::Update() {
  if (!RemoveDelayActive || Time().time < RemoveTime) {
    return;
  }
  FindCompanions();
  const Vector3 at = transform().Position() + Vector3{0.0f, 0.0f, -0.125f};
  if (gameEventHandler) {
    gameEventHandler->SpawnRemoveEffect(at, 1.25f);
  }
  if (soundHandler) {
    soundHandler->PlayAudioClip(GameSound::Explosion1, 0.15f, 1.0f);
  }
  engine().World().Destroy(gameObject(), 0.05f);
  // Destruction is delayed by 0.05, so the timer is disarmed at once: another step in that gap
  // would repeat the effect and sound.
  RemoveDelayActive = false;
  RemoveTime = kNotScheduled;
  SetStepping(false);
}

}  // namespace mb
