// The drop: every block that lost its support falls straight down until each column is packed
// from row 0 upward again, in its former order.

#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "events/SoundHandler.h"

namespace mb {

bool GameHandler::DropCheck() {
  Drop = false;
  ObjectsToPush.clear();
  ObjectsToPushStart.clear();
  ObjectsToPushTargets.clear();

  for (int x = 0; x < 5; ++x) {
    const Vector3 top{static_cast<float>(x), 5.0f, 0.0f};
    ObjectRow = engine().Physics().RaycastAll(top, Vector3::Down(), 6.0f, FieldObjectLayerMask);
    if (ObjectRow.empty()) {
      continue;  // no floor under this column: nothing can rest, nothing is moved
    }
    // The lowest object (the floor piece) is the base that never moves.
    Vector3 p = ObjectRow.back().gameObject->transform.Position();
    for (std::size_t i = ObjectRow.size() - 1; i-- > 0;) {
      GameObject* object = ObjectRow[i].gameObject;
      FieldObject* block = object->GetComponent<FieldObject>();
      if (block && Vector3::Distance(object->transform.Position(), p) > 1.0f) {
        ObjectsToPush.emplace_back(block);
        ObjectsToPushTargets.push_back(p + Vector3::Up());
        Drop = true;
      }
      p += Vector3::Up();
    }
  }

  if (Drop) {
    BlockFall = true;
  } else {
    CheckPlayField = true;
  }
  return Drop;
}

void GameHandler::AnimateDrop() {
  if (!Drop) {
    return;
  }
  const float step = DropSpeed * Time().smoothDeltaTime;
  std::size_t i = 0;
  while (i < ObjectsToPush.size()) {
    FieldObject* block = ObjectsToPush[i].get();
    const Vector3 target = ObjectsToPushTargets[i];
    if (block) {
      Transform& t = block->transform();
      t.SetPosition(Vector3::MoveTowards(t.Position(), target, step));
      if (Vector3::Distance(t.Position(), target) > 0.01f) {
        ++i;
        continue;
      }
      t.SetPosition(target);
      // Blocks landing together make one sound.
      if (Time().time >= nextDropSoundTime && soundHandler) {
        soundHandler->PlayAudioClip(5, 0.075f, Random().Range(0.9f, 1.1f));
        nextDropSoundTime = Time().time + 0.05f;
      }
    }
    ObjectsToPush.erase(ObjectsToPush.begin() + static_cast<std::ptrdiff_t>(i));
    ObjectsToPushTargets.erase(ObjectsToPushTargets.begin() + static_cast<std::ptrdiff_t>(i));
  }

  if (ObjectsToPush.empty()) {
    CheckPlayField = true;
    Drop = false;
    BlockFall = false;
  }
}

}  // namespace mb
