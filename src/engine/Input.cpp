/*
 * Converts between screen pixels and world points for a perspective camera; the two methods mirror
 * each other through normalized coordinates, -1 to 1 across the screen, and the half height of the
 * view at a given depth.
 */
#include "engine/Input.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"

namespace mb {

namespace {
float HalfHeightPerDepth(float fieldOfView) {
  // Dividing by 360 halves the angle and converts it to radians: 60 degrees gives tan(30 degrees),
  // about 0.577.
  return std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
}
}  // namespace

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 size = engine().Input().ScreenSize();
  const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
  const float ndcX = size.x > 0.0f ? screen.x / size.x * 2.0f - 1.0f : 0.0f;
  const float ndcY = size.y > 0.0f ? screen.y / size.y * 2.0f - 1.0f : 0.0f;
  const float h = HalfHeightPerDepth(fieldOfView) * screen.z;
  const Vector3 local{ndcX * h * aspect, ndcY * h, screen.z};
  return transform().Position() + transform().Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 size = engine().Input().ScreenSize();
  const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
  const Quaternion r = transform().Rotation();
  const Vector3 local = Quaternion{r.w, -r.x, -r.y, -r.z} * (world - transform().Position());
  // Points at or behind the camera have no projection; callers must check z before using x and y.
  if (local.z <= 1e-6f) {
    return {0.0f, 0.0f, local.z};
  }
  const float h = HalfHeightPerDepth(fieldOfView) * local.z;
  const float ndcX = local.x / (h * aspect);
  const float ndcY = local.y / h;
  return {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, local.z};
}

}  // namespace mb
