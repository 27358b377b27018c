#pragma once
// Scene objects: a name, a tag, shown or hidden, a transform with a parent, and components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class Engine;
class GameObject;

struct Transform {
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::One();

  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }

  // World-space values through the parent chain.
  Vector3 Position() const;
  Quaternion Rotation() const;
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

 private:
  friend class GameObject;
  GameObject* parent_ = nullptr;
  GameObject* owner_ = nullptr;
  std::vector<GameObject*> children_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  Transform transform;

  Engine& engine() const { return *engine_; }

  // Shown objects are drawn and stepped; a hidden parent hides its children too.
  void SetActive(bool shown);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;

  // Keeps world position when worldPositionStays, as editors do when re-parenting.
  void SetParent(GameObject* parent, bool worldPositionStays = true);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  // First component of type T (or derived from T), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Destroyed()) {
        return t;
      }
    }
    return nullptr;
  }

  // First T on this object or any descendant, shown or not.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (GameObject* child : transform.Children()) {
      if (T* found = child->GetComponentInChildren<T>()) {
        return found;
      }
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // A handle that notices when this object has been destroyed.
  std::weak_ptr<GameObject> WeakRef() { return weak_from_this(); }

  bool DestroyPending() const { return destroyAt_ < kNever; }
  bool IsDestroyed() const { return destroyed_; }
  bool SurvivesSceneLoad() const { return persistent_; }
  std::uint64_t CreationSerial() const { return serial_; }

 private:
  friend class SceneWorld;
  static constexpr float kNever = 3.0e38f;
  void Attach(std::unique_ptr<Component> component);

  Engine* engine_;
  bool activeSelf_ = true;
  // ActiveInHierarchy as of the world's shown-or-hidden count it was worked out at.
  mutable bool activeInHierarchy_ = true;
  mutable std::uint64_t activeAsOf_ = ~std::uint64_t{0};
  bool persistent_ = false;
  bool destroyed_ = false;
  float destroyAt_ = kNever;
  std::uint64_t serial_ = 0;  // creation order in the scene
  std::vector<std::unique_ptr<Component>> components_;
};

// A reference to a component on an object that may be destroyed while it is held (blocks in an
// event, effect instances). It reads as null once the object is gone.
template <class T>
class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(T* component)  // NOLINT: converting by design, like a pointer
      : component_(component),
        object_(component ? component->gameObject().WeakRef() : std::weak_ptr<GameObject>{}) {}

  T* get() const {
    // One thread owns the scene, so an object not yet expired stays alive through this call:
    // no need to lock it (an atomic count up and down, several times a frame for each block).
    if (object_.expired()) {
      return nullptr;
    }
    return component_->gameObject().IsDestroyed() ? nullptr : component_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Compares what is alive: a reference to a destroyed object never equals a live one, even
  // when the new one took over its memory.
  bool operator==(const ObjRef& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* component_ = nullptr;
  std::weak_ptr<GameObject> object_;
};

}  // namespace mb
