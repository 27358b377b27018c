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
  ObjectsToPush = {ObjRef<FieldObject>(pushObj)};
  ObjectsToPushStart = {origin};
  ObjectsToPushTargets = {origin + d};
  PushRow = true;
  PushTime = 0.0f;

  const int slot = SlotOfPush(dir, origin);
  if (slot < 0) {
    return;  // not on a slot: the block moves alone and enters no line
  }
  // Out at the bottom the far block is taken off the view before the column moves onto its cell.
  const PushResult pushed = mb::Push(Board, slot, pushObj->ObjectTypeAsInt);
  ObjRef<FieldObject> destroyed;
  if (pushed.leaving == PushResult::Leaving::AtTheBottom) {
    destroyed = BlockAt(pushed.leavingCell);
    BlockAt(pushed.leavingCell) = {};
  }
  std::array<ObjRef<FieldObject>, 5> chain;
  for (int i = 0; i < pushed.chainLength; ++i) {
    const auto at = static_cast<std::size_t>(i);
    chain[at] = BlockAt(pushed.chain[at]);
    BlockAt(pushed.chain[at]) = {};
    if (FieldObject* block = chain[at].get()) {
      const Vector3 position = block->transform().Position();
      ObjectsToPush.emplace_back(block);
      ObjectsToPushStart.push_back(position);
      ObjectsToPushTargets.push_back(position + d);
    }
  }
  // The view follows the value: each chain block one cell along its line (a block pushed off
  // the side has no cell left), the new block on the entry cell.
  for (int i = 0; i < pushed.chainLength && i + 1 < kBoardSize; ++i) {
    BlockAt(LineCell(slot, i + 1)) = chain[static_cast<std::size_t>(i)];
  }
  BlockAt(pushed.entry) = ObjRef<FieldObject>(pushObj);

  if (pushed.leaving == PushResult::Leaving::Sideways) {
    // It slides out with the others and vanishes by its own removal timer.
    if (FieldObject* leaving = chain[4].get()) {
      leaving->InitziateRemoveEffect(Time().time + Random().Range(0.75f, 0.9f));
    }
  } else if (FieldObject* leaving = destroyed.get()) {
    // Out at the bottom: gone in place, while the rest of the column moves down.
    if (gameEventHandler) {
      gameEventHandler->SpawnRemoveEffect(leaving->transform().Position() + Vector3{0.0f, 0.0f, -0.125f}, 1.5f);
    }
    if (soundHandler) {
      soundHandler->PlayAudioClip(GameSound::Explosion1, 0.15f, 1.0f);
    }
    engine().World().Destroy(leaving->gameObject(), 0.1f);
  }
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
    soundHandler->PlayAudioClip(GameSound::StoneDrop1, 0.1f, Random().Range(0.9f, 1.1f));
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
