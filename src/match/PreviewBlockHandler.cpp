/*
 * Flies a block along a quadratic curve and hands it over to its wobble on landing.
 * ActivateMovement starts the clock and the stepping; Update then moves the block until EffectTime
 * reaches EffectLength, and switches both off again.
 */
#include "match/PreviewBlockHandler.h"

#include "effects/QuadraticCurve.h"
#include "engine/Engine.h"
#include "match/InfluenceHandler.h"

namespace mb {

Vector3 PreviewBlockHandler::GetQuadraticCoordinates(float t, Vector3 p0, Vector3 c0, Vector3 p1) {
  return mb::GetQuadraticCoordinates(t, p0, c0, p1);
}

Vector3 PreviewBlockHandler::GetQuadraticCoordinates(Vector3 p0, Vector3 c0, Vector3 p1) {
  return AdvanceAlongCurve(EffectTime, EffectLength, Time().smoothDeltaTime, p0, c0, p1);
}

// Stepped only while it arcs: every block that ever arrived keeps one.
void PreviewBlockHandler::Awake() { SetStepping(IsActive); }

void PreviewBlockHandler::ActivateMovement(float moveLength) {
  EffectLength = moveLength;
  EffectTime = 0.0f;
  IsActive = true;
  SetStepping(true);
}

void PreviewBlockHandler::Update() {
  if (!IsActive) {
    return;
  }
  // The first test keeps a zero length from dividing; such a block lands on its next update.
  if (EffectLength > 0.0f && EffectTime / EffectLength < 1.0f) {
    transform().SetPosition(GetQuadraticCoordinates(StartPoint, MiddlePoint, EndPoint));
    // Uses the time just advanced by the line above. The angle follows seconds, not the fraction
    // flown: only a length of 1 gives one full turn.
    transform().SetRotation(Quaternion::AngleAxis(EffectTime * 360.0f, Vector3::Forward()));
    return;
  }
  IsActive = false;
  SetStepping(false);
  transform().SetPosition(EndPoint);
  transform().SetRotation(Quaternion::Identity());
  if (auto* wobble = gameObject().GetComponent<InfluenceHandler>()) {
    wobble->IsActive = true;
    wobble->Reset();
  }
}

}  // namespace mb
