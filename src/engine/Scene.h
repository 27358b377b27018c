#pragma once
// The objects of the running scene, in creation order, and the three things done to all of them
// each frame: start what is new, step what is running, sweep what was destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace mb {

class Engine;

// A template that scene content instantiates: a name and the code that fills a new object.
struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

class SceneWorld {
 public:
  explicit SceneWorld(Engine& engine) : engine_(engine) {}
  ~SceneWorld();

  GameObject& Create(std::string name, GameObject* parent = nullptr);
  // A new object from a template at a world position and rotation under a parent.
  GameObject& Instantiate(const Prefab& prefab, Vector3 position = {},
                          Quaternion rotation = Quaternion::Identity(), GameObject* parent = nullptr);

  // Destroys the object (and its children) at the end of the frame in which the delay has
  // passed; an earlier request wins over a later one.
  void Destroy(GameObject& object, float delaySeconds = 0.0f);
  void DontDestroyOnLoad(GameObject& object);

  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;

  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_) {
      if (!o->IsDestroyed()) {
        if (T* t = o->GetComponent<T>()) {
          return t;
        }
      }
    }
    return nullptr;
  }

  std::size_t ObjectCount() const { return objects_.size(); }
  const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }

  // Frame phases, called by the engine.
  void StartPending();
  void UpdateAll();
  void GUIAll();
  void SweepDestroyed(float now);
  // Scene change: everything not kept across loads goes at once.
  void DestroyAllButPersistent();

  // Counts every change that may show or hide an object (shown, hidden, moved to another
  // parent), so that who is shown is worked out again only after one.
  void HierarchyChanged() { ++hierarchyVersion_; }
  // A component stopped or took up its per-frame step (Component::SetStepping).
  void SteppingChanged() { runningStale_ = true; }
  std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }

 private:
  friend class GameObject;
  void Register(Component& component);
  void DestroyNow(GameObject& object);
  bool StartMayFindWork() const;
  void ListRunning();
  void UpdateFrom(std::size_t first, std::size_t count);

  Engine& engine_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> updaters_;    // those with a per-frame step, in creation order
  std::vector<Component*> guis_;        // those with a GUI pass, same order
  std::vector<Component*> pending_;     // not started yet, same order

  std::uint64_t hierarchyVersion_ = 0;
  // Most frames nothing is shown, hidden, created or destroyed, and the same components run
  // as in the last one: the lists below say which, so that a frame need not ask every
  // component again. Each is made again after a change that may alter it.
  bool pendingAdded_ = false;                 // since the last start pass
  std::uint64_t pendingCheckedAt_ = ~std::uint64_t{0};  // hierarchy version of that pass
  std::vector<std::size_t> waitingEnabled_;   // in pending_: shown, but switched off then
  struct Running {
    Component* component;
    std::size_t place;  // in updaters_
  };
  std::vector<Running> running_;              // started and shown
  std::uint64_t runningListedAt_ = ~std::uint64_t{0};
  bool runningStale_ = true;                  // something started or went since
  float nextDestroyAt_ = GameObject::kNever;  // the earliest time an object is due to go
  std::vector<GameObject*> doomed_;           // those with a time to go, in no order
  std::vector<GameObject*> due_;              // a sweep's, a heap in creation order
  std::uint64_t nextSerial_ = 0;
  bool sweeping_ = false;
  float sweepNow_ = 0.0f;
  std::uint64_t sweptUpTo_ = 0;  // the creation serial the sweep has reached
};

}  // namespace mb
