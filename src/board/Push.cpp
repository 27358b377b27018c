// The push: the active block slides into its line and shoves the unbroken chain in front of it
// one cell along. A full line loses its far block: sideways it is thrown off the board, at the
// bottom it is destroyed in place.

#include <algorithm>

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"

namespace mb {

void GameHandler::InsertFruit(int dir, FieldObject* pushObj) {
  if (!pushObj) {
    return;
  }
  const Vector3 d = PushDirection(dir);
  const Vector3 origin = pushObj->transform().Position();
  ObjectRow = engine().Physics().RaycastAll(origin, d, 5.0f, BlockLayerMask);

  ObjectsToPush = {ObjRef<FieldObject>(pushObj)};
  ObjectsToPushStart = {origin};
  ObjectsToPushTargets = {origin + d};
  PushRow = true;
  PushTime = 0.0f;

  Vector3 current = origin;
  for (const RaycastHit& hit : ObjectRow) {
    const Vector3 position = hit.gameObject->transform.Position();
    FieldObject* block = hit.gameObject->GetComponent<FieldObject>();
    // The first gap ends the chain; blocks beyond it stay where they are.
    if (!block || Vector3::Distance(position, current) > 1.0f) {
      break;
    }
    ObjectsToPush.emplace_back(block);
    ObjectsToPushStart.push_back(position);
    ObjectsToPushTargets.push_back(position + d);
    current = position;
  }

  if (ObjectsToPush.size() < kBoardSize + 1) {
    return;
  }
  FieldObject* leaving = ObjectsToPush.back().get();
  if (dir != 1) {
    // Sideways it slides out with the others and vanishes by its own removal timer.
    leaving->InitziateRemoveEffect(Time().time + Random().Range(0.75f, 0.9f));
    return;
  }
  // Out at the bottom: gone in place, while the rest of the column moves down.
  ObjectsToPush.pop_back();
  ObjectsToPushStart.pop_back();
  ObjectsToPushTargets.pop_back();
  if (gameEventHandler) {
    gameEventHandler->SpawnRemoveEffect(leaving->transform().Position() + Vector3{0.0f, 0.0f, -0.125f}, 1.5f);
  }
  if (soundHandler) {
    soundHandler->PlayAudioClip(10, 0.15f, 1.0f);
  }
  engine().World().Destroy(leaving->gameObject(), 0.1f);
}

void GameHandler::ThrowOffBoard(FieldObject& block, bool leftExit) {
  GameObject& object = block.gameObject();
  if (auto* collider = object.GetComponent<BoxCollider>()) {
    collider->enabled = false;  // no query finds a thrown block again
  }
  Rigidbody* body = object.GetComponent<Rigidbody>();
  if (!body) {
    body = &object.AddComponent<Rigidbody>();
  }
  body->isKinematic = false;
  body->useGravity = true;
  const Vector3 direction = Vector3{leftExit ? -1.0f : 1.0f, 1.25f, 0.0f}.Normalized();
  body->AddForce(direction * Random().Range(4.0f, 5.0f), ForceMode::Impulse);
  body->AddTorque(object.transform.Forward() * (leftExit ? 20.0f : -20.0f), ForceMode::Impulse);
  if (soundHandler) {
    soundHandler->PlayAudioClip(4, 0.1f, Random().Range(0.9f, 1.1f));
  }
}

void GameHandler::AnimatePush() {
  if (!PushRow) {
    return;
  }
  PushTime += Time().smoothDeltaTime;
  const float d = SmoothStop(PushSpeed * PushTime, PushEase);

  auto removeAt = [this](std::size_t i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    ObjectsToPush.erase(ObjectsToPush.begin() + at);
    ObjectsToPushStart.erase(ObjectsToPushStart.begin() + at);
    ObjectsToPushTargets.erase(ObjectsToPushTargets.begin() + at);
  };
  std::size_t i = 0;
  while (i < ObjectsToPush.size()) {
    FieldObject* block = ObjectsToPush[i].get();
    if (!block) {
      removeAt(i);
      continue;
    }
    const Vector3 start = ObjectsToPushStart[i];
    const Vector3 target = ObjectsToPushTargets[i];
    Transform& t = block->transform();
    t.SetPosition(start + (target - start) * std::min(d, 1.0f));
    if (Vector3::Distance(t.Position(), target) > 0.01f) {
      ++i;
      continue;
    }
    t.SetPosition(target);
    if (target.x < 0.0f || target.x > 4.0f) {
      ThrowOffBoard(*block, target.x < 0.0f);
    }
    removeAt(i);
  }

  if (ObjectsToPush.empty()) {
    PushRow = false;
    DropCheck();
  }
}

}  // namespace mb
