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

}  // namespace mb
