#pragma once
// A component is a piece of behaviour on a scene object. The engine calls Awake when it is
// added, Start once before its first Update, Update every frame (in creation order, while its
// object is shown) and OnGUI after every Update of the frame.

#include <string>

namespace mb {

class Engine;
class GameObject;
class Logger;
class RandomSource;
struct FrameClock;
struct Transform;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnGUI() {}
  virtual void OnDestroy() {}

  // Components that only hold data (colliders, pictures, labels) say so, and the frame loop
  // skips them; a component with an OnGUI pass says so too.
  virtual bool HasUpdate() const { return true; }
  virtual bool HasGUI() const { return false; }
  // Components that only change how things look (letters bobbing, a character's pose, a panel
  // sliding) say so: where nothing is shown they are neither started nor stepped. They must
  // never feed back into the match.
  virtual bool OnlyShows() const { return false; }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const FrameClock& Time() const;
  Logger& Log() const;
  RandomSource& Random() const;

  bool Started() const { return started_; }
  bool Destroyed() const { return destroyed_; }
  bool enabled = true;

  // A component whose step has nothing to do until some later moment (a timer it was not yet
  // given) may stop being stepped and take it up again; meanwhile it costs the frame nothing.
  void SetStepping(bool stepping);
  bool Stepping() const { return stepping_; }

 private:
  friend class GameObject;
  friend class SceneWorld;
  GameObject* object_ = nullptr;
  bool started_ = false;
  bool destroyed_ = false;
  bool stepping_ = true;
};

}  // namespace mb
