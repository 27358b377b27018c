#pragma once
// The quadratic Bezier curve that point tokens and arriving blocks fly along.

#include "engine/Math.h"

namespace mb {

// (1 - t)^2 p0 + 2t(1 - t) c0 + t^2 p1. Deliberately unclamped: a flight's last frame may
// overshoot t = 1 by one frame interval.
constexpr Vector3 GetQuadraticCoordinates(float t, Vector3 p0, Vector3 c0, Vector3 p1) {
  const float u = 1.0f - t;
  return p0 * (u * u) + c0 * (2.0f * t * u) + p1 * (t * t);
}

// How far a flight has come, as the curve parameter; a flight of no length is at its end.
constexpr float FlightProgress(float effectTime, float effectLength) {
  return effectLength > 0.0f ? effectTime / effectLength : 1.0f;
}

// The advancing form every flight shares: the interval is added to effectTime first, then the
// curve is evaluated at the new progress (unclamped).
constexpr Vector3 AdvanceAlongCurve(float& effectTime, float effectLength, float interval, Vector3 p0,
                                    Vector3 c0, Vector3 p1) {
  effectTime += interval;
  return GetQuadraticCoordinates(FlightProgress(effectTime, effectLength), p0, c0, p1);
}

}  // namespace mb
