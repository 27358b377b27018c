#pragma once
// The objects of the running scene, in creation order, and the three things done to all of them
// each frame: start what is new, step what is running, sweep what was destroyed.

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

 private:
  friend class GameObject;
  void Register(Component& component);
  void DestroyNow(GameObject& object);

  Engine& engine_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order, which is also the step order
  std::vector<Component*> updaters_;    // those with a per-frame step, same order
  std::vector<Component*> guis_;        // those with a GUI pass, same order
  std::vector<Component*> pending_;     // not started yet, same order
  bool sweepNeeded_ = false;
};

}  // namespace mb
