/*
 * Works out world placement and visibility by recursing up the parent chain, since a transform
 * stores only local values. Placement is computed afresh on each call. Visibility is cached per
 * object until the world's hierarchy version moves, so code here that changes activeSelf_ or
 * parent_ also calls HierarchyChanged.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"

namespace mb {

Vector3 Transform::Position() const {
  if (!parent_) {
    return localPosition;
  }
  return parent_->transform.TransformPoint(localPosition);
}

Quaternion Transform::Rotation() const {
  if (!parent_) {
    return localRotation;
  }
  return parent_->transform.Rotation() * localRotation;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then translate: with localScale 2 on each axis, no rotation and
  // localPosition (1, 0, 0), local (3, 0, 0) becomes (7, 0, 0) in the parent's space.
  const Vector3 mine = localPosition + localRotation * Vector3::Scale(local, localScale);
  return parent_ ? parent_->transform.TransformPoint(mine) : mine;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ ? parent_->transform.InverseTransformPoint(world) : world;
  const Quaternion r = localRotation;
  // The conjugate is the inverse only for a unit quaternion, so localRotation must stay
  // normalised.
  const Quaternion inverse{r.w, -r.x, -r.y, -r.z};
  const Vector3 unrotated = inverse * (inParent - localPosition);
  // A zero scale divides by 1 instead, avoiding infinity or NaN.
  auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
  return {unrotated.x / safe(localScale.x), unrotated.y / safe(localScale.y),
          unrotated.z / safe(localScale.z)};
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->transform.InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quaternion world) {
  if (!parent_) {
    localRotation = world;
    return;
  }
  const Quaternion p = parent_->transform.Rotation();
  // Rotation() is parent * local, so the parent's inverse goes on the left; quaternion products do
  // not commute.
  localRotation = Quaternion{p.w, -p.x, -p.y, -p.z} * world;
}

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine) {
  transform.owner_ = this;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool shown) {
  if (shown != activeSelf_) {
    activeSelf_ = shown;
    engine_->World().HierarchyChanged();
  }
}

bool GameObject::ActiveInHierarchy() const {
  const std::uint64_t now = engine_->World().HierarchyVersion();
  if (activeAsOf_ != now) {
    activeInHierarchy_ = activeSelf_ && (!transform.parent_ || transform.parent_->ActiveInHierarchy());
    activeAsOf_ = now;
  }
  return activeInHierarchy_;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent != transform.parent_) {
    engine_->World().HierarchyChanged();
  }
  // Read before relinking; afterwards these would give the pose under the new parent.
  const Vector3 position = transform.Position();
  const Quaternion rotation = transform.Rotation();
  if (transform.parent_) {
    auto& siblings = transform.parent_->transform.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  transform.parent_ = parent;
  if (parent) {
    parent->transform.children_.push_back(this);
  }
  if (worldPositionStays) {
    transform.SetPosition(position);
    transform.SetRotation(rotation);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // Moving the unique_ptr leaves the component in place, so this reference stays valid.
  Component& ref = *component;
  ref.object_ = this;
  components_.push_back(std::move(component));
  engine_->World().Register(ref);
}

}  // namespace mb
