/*
 * Owns the scene's objects and takes their components through life: Register calls Awake at once,
 * StartPending calls Start later, and UpdateAll and GUIAll run only started components. Destroy
 * merely records a time; SweepDestroyed does the teardown and frees the memory. The component
 * lists hold raw pointers to what the objects own, so they must be purged before the objects are
 * released.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace mb {

SceneWorld::~SceneWorld() {
  // Tear down children before parents so no object outlives the one it points to.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    for (auto& c : (*it)->components_) {
      if (!c->destroyed_) {
        // Marked before the call, so OnDestroy runs once per component.
        c->destroyed_ = true;
        c->OnDestroy();
      }
    }
  }
  components_.clear();
  updaters_.clear();
  guis_.clear();
  pending_.clear();
  objects_.clear();
}

GameObject& SceneWorld::Create(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(engine_, std::move(name));
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  if (parent) {
    ref.SetParent(parent, false);
  }
  return ref;
}

GameObject& SceneWorld::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                    GameObject* parent) {
  GameObject& object = Create(prefab.name);
  if (parent) {
    object.SetParent(parent, false);
  }
  // Set after the parent so that these stay world values; build runs last and sees the object
  // already placed.
  object.transform.SetPosition(position);
  object.transform.SetRotation(rotation);
  if (prefab.build) {
    prefab.build(object);
  }
  return object;
}

void SceneWorld::Register(Component& component) {
  components_.push_back(&component);
  pending_.push_back(&component);
  // HasUpdate and HasGUI are asked only here, so a later change in their answer has no effect.
  if (component.HasUpdate()) {
    updaters_.push_back(&component);
  }
  if (component.HasGUI()) {
    guis_.push_back(&component);
  }
  // Awake comes last: a component it adds is then registered after this one, keeping creation
  // order.
  component.Awake();
}

void SceneWorld::Destroy(GameObject& object, float delaySeconds) {
  const float at = engine_.Time().time + std::max(0.0f, delaySeconds);
  // The earliest request wins: at time 10, delays of 5 and then 2 leave 12. A negative delay
  // counts as 0.
  object.destroyAt_ = std::min(object.destroyAt_, at);
  sweepNeeded_ = true;
}

void SceneWorld::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->transform.Parent()) {
    root = root->transform.Parent();
  }
  // The mark goes on the root because scene changes test only roots; the whole tree is kept with
  // it.
  root->persistent_ = true;
}

GameObject* SceneWorld::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->tag == tag) {
      return o.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> SceneWorld::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->tag == tag) {
      found.push_back(o.get());
    }
  }
  return found;
}

GameObject* SceneWorld::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->name == name) {
      return o.get();
    }
  }
  return nullptr;
}

void SceneWorld::StartPending() {
  // Index loop: Start may create objects, whose components are started in this same pass.
  // Components of hidden objects wait until they are shown.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Copied out of the list, since Start may add components and make the vector reallocate.
    Component* c = pending_[i];
    if (c->destroyed_) {
      continue;
    }
    if (c->enabled && c->object_->ActiveInHierarchy()) {
      c->started_ = true;
      c->Start();
    } else {
      // Packs waiting components to the front in their old order. kept never passes i, so no
      // unread entry is overwritten.
      pending_[kept++] = c;
    }
  }
  pending_.resize(kept);
}

void SceneWorld::UpdateAll() {
  // Components created during this pass wait for the next frame (they have not started).
  const std::size_t count = updaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i];
    // An object passed to Destroy during this pass can still get its Update, as Destroy only sets
    // a time.
    if (c->started_ && !c->destroyed_ && c->enabled && !c->object_->destroyed_ &&
        c->object_->ActiveInHierarchy()) {
      c->Update();
    }
  }
}

void SceneWorld::GUIAll() {
  const std::size_t count = guis_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = guis_[i];
    if (c->started_ && !c->destroyed_ && c->enabled && c->object_->ActiveInHierarchy()) {
      c->OnGUI();
    }
  }
}

void SceneWorld::DestroyNow(GameObject& object) {
  if (object.destroyed_) {
    return;
  }
  // Set first so that a nested call for the same object returns at once. Children go before this
  // object's own components, and detaching from the parent comes last.
  object.destroyed_ = true;
  // Copy: children detach themselves from this list as they go.
  const auto children = object.transform.Children();
  for (GameObject* child : children) {
    DestroyNow(*child);
  }
  for (auto& c : object.components_) {
    if (!c->destroyed_) {
      c->destroyed_ = true;
      c->OnDestroy();
    }
  }
  object.SetParent(nullptr, false);
}

void SceneWorld::SweepDestroyed(float now) {
  if (!sweepNeeded_) {
    return;
  }
  // Cleared before the loop so that a Destroy made from OnDestroy can raise it again for the next
  // sweep.
  sweepNeeded_ = false;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.destroyAt_ <= now) {
      DestroyNow(o);
    } else if (o.destroyAt_ < GameObject::kNever) {
      // A delayed request is still waiting, so later sweeps must keep looking.
      sweepNeeded_ = true;
    }
  }
  auto gone = [](Component* c) { return c->destroyed_; };
  // The tests read destroyed_ through the pointers, so objects_, which keeps the components alive,
  // is erased last.
  std::erase_if(components_, gone);
  std::erase_if(updaters_, gone);
  std::erase_if(guis_, gone);
  std::erase_if(pending_, gone);
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; });
}

void SceneWorld::DestroyAllButPersistent() {
  for (auto& o : objects_) {
    GameObject* root = o.get();
    while (root->transform.Parent()) {
      root = root->transform.Parent();
    }
    if (!root->persistent_) {
      // Earlier than any real time, so it also overrides a delay still running.
      o->destroyAt_ = -GameObject::kNever;
    }
  }
  sweepNeeded_ = true;
  // The very low time stops ordinary delayed requests on kept objects from falling due here.
  SweepDestroyed(-1.0e38f);
}

}  // namespace mb
