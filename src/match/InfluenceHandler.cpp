#include "match/InfluenceHandler.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "engine/Engine.h"

namespace mb {

void InfluenceHandler::Start() {
  // The match controller sets the references when it makes the block; a block made some
  // other way finds them on the board's scene object.
  if (multiplayerHandler && gameHandler) {
    return;
  }
  if (GameObject* board = engine().World().FindWithTag(GameHandlerTag(Variant))) {
    multiplayerHandler = multiplayerHandler ? multiplayerHandler : board->GetComponent<MatchController>();
    gameHandler = gameHandler ? gameHandler : board->GetComponent<GameHandler>();
  }
}

void InfluenceHandler::Reset() {
  if (TargetObject) {
    if (LocalTransform) {
      TargetObject->transform.localPosition = Vector3::Zero();
    } else {
      TargetObject->transform.SetPosition(transform().Position());
    }
  }
  PosX = false;
  PosY = false;
  PosZ = false;
  Timer = 0.0f;
}

void InfluenceHandler::Update() {
  if (!IsActive || !multiplayerHandler || !multiplayerHandler->GameReady) {
    return;
  }
  const float step = Time().smoothDeltaTime;
  Timer += step;
  if (IsSlot(ActiveSlot) && ActiveSlot != LastSlot) {
    Reset();
    // Top slots push downwards, side slots sideways.
    if (SlotDirection(ActiveSlot) == 1) {
      PosY = true;
    } else {
      PosX = true;
    }
    LastSlot = ActiveSlot;
  }
  if (!TargetObject) {
    return;
  }
  const float delta = std::cos(Speed * Timer) * Strengh * step;
  const Vector3 sway{PosX ? delta : 0.0f, PosY ? delta : 0.0f, PosZ ? delta : 0.0f};
  if (LocalTransform) {
    TargetObject->transform.localPosition -= sway;
  } else {
    TargetObject->transform.SetPosition(TargetObject->transform.Position() - sway);
  }
}

}  // namespace mb
