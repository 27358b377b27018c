/*
 * Answers line queries against boxes and moves free bodies. Colliders and bodies join the world's
 * lists in Awake and leave them in OnDestroy, so the raw pointers there are borrowed, not owned.
 * RaycastAll filters colliders by state and group, then measures and sorts the hits; Raycast takes
 * the nearest. AddForce and AddTorque change only velocities, which Step later turns into
 * movement.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace mb {

BoxCollider::BoxCollider(std::string_view collisionGroup, Vector3 boxSize)
    : size(boxSize), group(collisionGroup) {}

void BoxCollider::Awake() { engine().Physics().colliders_.push_back(this); }

void BoxCollider::OnDestroy() {
  auto& list = engine().Physics().colliders_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Rigidbody::Awake() { engine().Physics().bodies_.push_back(this); }

void Rigidbody::OnDestroy() {
  auto& list = engine().Physics().bodies_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // An impulse acts at once, a force over the frame: with mass 2, an impulse of 10 adds 5 to the
  // velocity, while a force of 10 over 0.02 s adds 0.1.
  const float step = mode == ForceMode::Impulse ? 1.0f : Time().deltaTime;
  velocity += force * (step / mass);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  // Unit inertia: a block is a unit cube of unit mass, and the spin is for show only.
  const float step = mode == ForceMode::Impulse ? 1.0f : Time().deltaTime;
  angularVelocity += torque * (step / mass);
}

PhysicsWorld::PhysicsWorld() { groupNames_.push_back("Default"); }

// Asking for an unknown name registers it under the next free bit. "Default" is added by the
// constructor, so it has bit 0, mask 1.
GroupMask PhysicsWorld::Group(std::string_view name) {
  for (std::size_t i = 0; i < groupNames_.size(); ++i) {
    if (groupNames_[i] == name) {
      return GroupMask{1} << i;
    }
  }
  // The mask has 32 bits. A further name gets 0, which matches no collider, instead of a shift
  // past the width.
  if (groupNames_.size() >= 32) {
    return 0;
  }
  groupNames_.emplace_back(name);
  return GroupMask{1} << (groupNames_.size() - 1);
}

GroupMask PhysicsWorld::Groups(std::initializer_list<std::string_view> names) {
  GroupMask mask = 0;
  for (auto n : names) {
    mask |= Group(n);
  }
  return mask;
}

namespace {

// Entry distance of the segment into the axis-aligned box, or a negative value if it misses.
float EntryDistance(Vector3 origin, Vector3 dir, float length, Vector3 centre, Vector3 half) {
  // tmin and tmax bound the stretch of the segment that lies inside the slabs tested so far. From
  // x = 0 along +x with length 10, a box centred at 5 with half size 0.5 narrows it to 4.5..5.5,
  // and 4.5 is returned.
  float tmin = 0.0f;
  float tmax = length;
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  const float c[3] = {centre.x, centre.y, centre.z};
  const float h[3] = {half.x, half.y, half.z};
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = c[axis] - h[axis];
    const float hi = c[axis] + h[axis];
    // A segment parallel to the slab never crosses its faces, so it misses unless it starts
    // between them. This also avoids dividing by zero.
    if (std::fabs(d[axis]) < 1e-9f) {
      if (o[axis] < lo || o[axis] > hi) {
        return -1.0f;
      }
      continue;
    }
    float t1 = (lo - o[axis]) / d[axis];
    float t2 = (hi - o[axis]) / d[axis];
    // Travelling in the negative direction meets the hi face first.
    if (t1 > t2) {
      std::swap(t1, t2);
    }
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) {
      return -1.0f;
    }
  }
  return tmin;
}

bool Contains(Vector3 p, Vector3 centre, Vector3 half) {
  return std::fabs(p.x - centre.x) <= half.x && std::fabs(p.y - centre.y) <= half.y &&
         std::fabs(p.z - centre.z) <= half.z;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float length,
                                                 GroupMask mask) const {
  std::vector<RaycastHit> hits;
  // Unit length makes t a world distance. A zero direction stays zero and yields no hits.
  const Vector3 dir = direction.Normalized();
  for (BoxCollider* collider : colliders_) {
    GameObject& object = collider->gameObject();
    if (!collider->enabled || object.IsDestroyed() || !object.ActiveInHierarchy()) {
      continue;
    }
    std::size_t groupIndex = 0;
    // The group is matched by name on each query, so a collider whose group was never passed to
    // Group cannot be hit.
    while (groupIndex < groupNames_.size() && groupNames_[groupIndex] != collider->group) {
      ++groupIndex;
    }
    if (groupIndex == groupNames_.size() || !(mask & (GroupMask{1} << groupIndex))) {
      continue;
    }
    const Vector3 centre = object.transform.Position();
    // Uses the object's own scale and ignores its rotation.
    const Vector3 half = Vector3::Scale(collider->size, object.transform.localScale) * 0.5f;
    // An origin exactly on a face counts as inside. Without this test such boxes would be reported
    // at distance 0.
    if (Contains(origin, centre, half)) {
      continue;
    }
    const float t = EntryDistance(origin, dir, length, centre, half);
    if (t >= 0.0f) {
      hits.push_back({&object, collider, t, origin + dir * t});
    }
  }
  // Equal distances keep the order in which the colliders were registered.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float length, GroupMask mask,
                           RaycastHit& hit) const {
  auto hits = RaycastAll(origin, direction, length, mask);
  if (hits.empty()) {
    return false;
  }
  // hit is written only on success; after a miss the caller's value is unchanged.
  hit = hits.front();
  return true;
}

void PhysicsWorld::Step(float deltaTime) {
  for (Rigidbody* body : bodies_) {
    if (body->isKinematic || !body->enabled) {
      continue;
    }
    if (body->useGravity) {
      // Velocity changes before position, so gravity already moves the body in its first step.
      body->velocity += gravity * deltaTime;
    }
    Transform& t = body->transform();
    t.SetPosition(t.Position() + body->velocity * deltaTime);
    // The new spin is multiplied on the left because angularVelocity is in world axes. Normalising
    // each step stops rounding errors from building up.
    t.SetRotation((Quaternion::FromRotationVector(body->angularVelocity * deltaTime) * t.Rotation())
                      .Normalized());
  }
}

}  // namespace mb
