/*
 * Builds rotations from angles and axes and applies them to vectors. FromRotationVector and Euler
 * both go through AngleAxis, and Normalized restores unit length after products have let it drift.
 */
#include "engine/Math.h"

#include <algorithm>
#include <numbers>

namespace mb {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 delta = target - current;
  const float distance = delta.Magnitude();
  // The second test counts when maxDelta is negative: without it a zero distance would reach the
  // division below.
  if (distance <= maxDelta || distance < 1e-9f) {
    return target;
  }
  return current + delta / distance * maxDelta;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  // Half the angle, in radians: 90 degrees gives pi/4, so w is about 0.707.
  const float half = angleDegrees * std::numbers::pi_v<float> / 360.0f;
  const float s = std::sin(half);
  return {std::cos(half), n.x * s, n.y * s, n.z * s};
}

Quaternion Quaternion::FromRotationVector(Vector3 v) {
  const float angle = v.Magnitude();
  if (angle < 1e-9f) {
    return Identity();
  }
  return AngleAxis(angle * 180.0f / std::numbers::pi_v<float>, v);
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
         AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  const Vector3 u{x, y, z};
  // Short form of q * v * conjugate(q). It holds only for a unit quaternion; another length would
  // distort the vector as well as turn it.
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(w * w + x * x + y * y + z * z);
  if (m < 1e-12f) {
    return Identity();
  }
  return {w / m, x / m, y / m, z / m};
}

}  // namespace mb
