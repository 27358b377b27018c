#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace mb {

namespace {
// The heap order of a sweep: the earliest created on top.
bool LaterCreated(const GameObject* a, const GameObject* b) { return a->CreationSerial() > b->CreationSerial(); }
}  // namespace

SceneWorld::~SceneWorld() {
  // Tear down children before parents so no object outlives the one it points to.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    for (auto& c : (*it)->components_) {
      if (!c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
    }
  }
  updaters_.clear();
  guis_.clear();
  pending_.clear();
  objects_.clear();
}

GameObject& SceneWorld::Create(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(engine_, std::move(name));
  GameObject& ref = *object;
  ref.serial_ = nextSerial_++;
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
  if (component.OnlyShows() && !engine_.ShowsScene()) {
    component.Awake();
    return;
  }
  pending_.push_back(&component);
  pendingAdded_ = true;
  if (component.HasUpdate()) {
    updaters_.push_back(&component);
  }
  if (component.HasGUI()) {
    guis_.push_back(&component);
  }
  component.Awake();
}

void SceneWorld::Destroy(GameObject& object, float delaySeconds) {
  const float at = engine_.Time().time + std::max(0.0f, delaySeconds);
  if (object.destroyAt_ >= GameObject::kNever) {
    doomed_.push_back(&object);
  }
  object.destroyAt_ = std::min(object.destroyAt_, at);
  nextDestroyAt_ = std::min(nextDestroyAt_, object.destroyAt_);
  // Asked while sweeping (by an OnDestroy): due now, it goes in this sweep if the sweep has
  // not passed it yet, as in a walk over the objects in creation order.
  if (sweeping_ && object.destroyAt_ <= sweepNow_ && object.serial_ > sweptUpTo_ && !object.destroyed_) {
    due_.push_back(&object);
    std::push_heap(due_.begin(), due_.end(), LaterCreated);
  }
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

bool SceneWorld::StartMayFindWork() const {
  // A waiting component starts once it is switched on and shown. Nothing can have been shown
  // without a hierarchy change, but a switch is a plain field: those waiting on one are looked at.
  if (pendingAdded_ || pendingCheckedAt_ != hierarchyVersion_) {
    return true;
  }
  return std::any_of(waitingEnabled_.begin(), waitingEnabled_.end(), [this](std::size_t i) {
    const Component* c = pending_[i];
    return c->enabled && !c->destroyed_;
  });
}

void SceneWorld::StartPending() {
  if (!StartMayFindWork()) {
    return;
  }
  pendingAdded_ = false;
  pendingCheckedAt_ = hierarchyVersion_;
  waitingEnabled_.clear();
  // Index loop: Start may create objects, whose components are started in this same pass.
  // Components of hidden objects wait until they are shown.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    Component* c = pending_[i];
    if (c->destroyed_) {
      continue;
    }
    if (c->enabled && c->object_->ActiveInHierarchy()) {
      c->started_ = true;
      runningStale_ = true;
      c->Start();
    } else {
      if (!c->enabled && c->object_->ActiveInHierarchy()) {
        waitingEnabled_.push_back(kept);
      }
      pending_[kept++] = c;
    }
  }
  pending_.resize(kept);
}

void SceneWorld::ListRunning() {
  running_.clear();
  for (std::size_t i = 0; i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->stepping_ && !c->destroyed_ && !c->object_->destroyed_ &&
        c->object_->ActiveInHierarchy()) {
      running_.push_back({c, i});
    }
  }
  runningStale_ = false;
  runningListedAt_ = hierarchyVersion_;
}

void SceneWorld::UpdateFrom(std::size_t first, std::size_t count) {
  for (std::size_t i = first; i < count; ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->stepping_ && !c->destroyed_ && c->enabled && !c->object_->destroyed_ &&
        c->object_->ActiveInHierarchy()) {
      c->Update();
    }
  }
}

void SceneWorld::UpdateAll() {
  // Components created during this pass wait for the next frame (they have not started).
  const std::size_t count = updaters_.size();
  if (runningStale_ || runningListedAt_ != hierarchyVersion_) {
    ListRunning();
  }
  const std::uint64_t listedAt = runningListedAt_;
  for (std::size_t k = 0; k < running_.size(); ++k) {
    if (hierarchyVersion_ != listedAt || runningStale_) {
      // A step showed or hid something, or set a step going or stopped one: from here on each
      // one is asked again, as it comes.
      UpdateFrom(k == 0 ? 0 : running_[k - 1].place + 1, count);
      return;
    }
    Component* c = running_[k].component;
    if (c->enabled) {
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
  if (now < nextDestroyAt_) {
    return;
  }
  // Those due go in creation order, as a walk over all objects would take them.
  due_.clear();
  for (GameObject* o : doomed_) {
    if (!o->destroyed_ && o->destroyAt_ <= now) {
      due_.push_back(o);
    }
  }
  std::make_heap(due_.begin(), due_.end(), LaterCreated);
  sweeping_ = true;
  sweepNow_ = now;
  sweptUpTo_ = 0;
  bool destroyed = false;
  while (!due_.empty()) {
    std::pop_heap(due_.begin(), due_.end(), LaterCreated);
    GameObject* o = due_.back();
    due_.pop_back();
    if (o->destroyed_) {
      continue;  // gone with its parent, or listed twice
    }
    sweptUpTo_ = o->serial_;
    DestroyNow(*o);
    destroyed = true;
  }
  sweeping_ = false;
  nextDestroyAt_ = GameObject::kNever;
  std::erase_if(doomed_, [this](const GameObject* o) {
    if (o->destroyed_) {
      return true;
    }
    nextDestroyAt_ = std::min(nextDestroyAt_, o->destroyAt_);
    return false;
  });
  if (!destroyed) {
    return;
  }
  auto gone = [](Component* c) { return c->destroyed_; };
  if (std::erase_if(updaters_, gone) > 0) {
    runningStale_ = true;
  }
  std::erase_if(guis_, gone);
  if (std::erase_if(pending_, gone) > 0) {
    pendingAdded_ = true;  // the waiting list's places moved
  }
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; });
}

void SceneWorld::DestroyAllButPersistent() {
  for (auto& o : objects_) {
    GameObject* root = o.get();
    while (root->transform.Parent()) {
      root = root->transform.Parent();
    }
    if (!root->persistent_) {
      if (o->destroyAt_ >= GameObject::kNever) {
        doomed_.push_back(o.get());
      }
      o->destroyAt_ = -GameObject::kNever;
    }
  }
  nextDestroyAt_ = -GameObject::kNever;
  SweepDestroyed(-1.0e38f);
}

}  // namespace mb
