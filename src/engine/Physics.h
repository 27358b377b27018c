#pragma once
// Line queries against unit-cube colliders and free bodies for thrown blocks. Everything on the
// board is axis-aligned and at rest when queried, so a slab test over a handful of boxes is all
// the "physics" the rules need; free bodies only fly for show.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class GameObject;

// Bit mask over named collision groups ("fruit", "floor", ...).
using GroupMask = std::uint32_t;

class BoxCollider : public Component {
 public:
  bool HasUpdate() const override { return false; }
  explicit BoxCollider(std::string_view group = "Default", Vector3 size = Vector3::One());
  void Awake() override;
  void OnDestroy() override;

  Vector3 size;
  std::string group;
};

enum class ForceMode { Force, Impulse };

// A body is kinematic (moved by the game) until made free; then gravity and its velocities move
// it every frame.
class Rigidbody : public Component {
 public:
  bool HasUpdate() const override { return false; }
  void Awake() override;
  void OnDestroy() override;

  bool isKinematic = true;
  bool useGravity = true;
  float mass = 1.0f;
  Vector3 velocity;
  Vector3 angularVelocity;  // radians per second, world axes

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
};

struct RaycastHit {
  GameObject* gameObject = nullptr;
  BoxCollider* collider = nullptr;
  float distance = 0.0f;  // from the query origin to where the segment enters the box
  Vector3 point;
};

class PhysicsWorld {
 public:
  PhysicsWorld();

  GroupMask Group(std::string_view name);
  GroupMask Groups(std::initializer_list<std::string_view> names);

  // Every enabled, shown collider in the mask whose box the segment origin..origin+dir*length
  // crosses, nearest first. A box that contains the origin is not returned.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float length,
                                     GroupMask mask) const;
  bool Raycast(Vector3 origin, Vector3 direction, float length, GroupMask mask,
               RaycastHit& hit) const;

  Vector3 gravity{0.0f, -9.81f, 0.0f};
  void Step(float deltaTime);

 private:
  friend class BoxCollider;
  friend class Rigidbody;
  std::vector<std::string> groupNames_;
  std::vector<BoxCollider*> colliders_;
  std::vector<Rigidbody*> bodies_;
};

}  // namespace mb
