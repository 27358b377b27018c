#pragma once
// The engine context. It owns the clock, the random source, the log, the scene and its physics,
// and holds the devices the platform lends it (audio, input, platform services, settings). Game
// code reaches all of these through its components, never through globals, so that two engines
// (two online devices in one test) can run side by side.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameServices.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Time.h"

namespace mb {

struct EngineDevices {
  IAudioDevice* audio = nullptr;
  IInput* input = nullptr;
  IPlatformServices* platform = nullptr;
  ISettingsStore* settings = nullptr;
  IGameServices* services = nullptr;  // may be absent: the game then plays signed out
};

class Engine {
 public:
  Engine(EngineDevices devices, std::uint64_t seed = 0);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame: advance the clock by deltaTime (smoothed as given), start new components, step
  // them all, run the GUI pass, integrate free bodies, sweep destroyed objects, then change scene
  // if one was requested. Never blocks, so a browser can call it from its animation frame.
  void Frame(float deltaTime, float smoothDeltaTime);
  void Frame(float deltaTime) { Frame(deltaTime, deltaTime); }

  const FrameClock& Time() const { return clock_; }
  RandomSource& Random() { return random_; }
  Logger& Log() { return log_; }
  SceneWorld& World() { return world_; }
  SceneManager& Scenes() { return scenes_; }
  PhysicsWorld& Physics() { return physics_; }

  IAudioDevice& Audio() const { return *devices_.audio; }
  IInput& Input() const { return *devices_.input; }
  IPlatformServices& Platform() const { return *devices_.platform; }
  bool ShowsScene() const { return devices_.platform->ShowsScene(); }
  ISettingsStore& Settings() const { return *devices_.settings; }
  void SetSettings(ISettingsStore& store) { devices_.settings = &store; }
  IGameServices* GameServices() const { return devices_.services; }
  void SetGameServices(IGameServices* services) { devices_.services = services; }

  // Objects the game reaches through a static accessor (GameStatistics::Instance ...) live
  // here, one per type per engine.
  // Components look some of these up every frame, so the few there are sit in a short list
  // keyed by one address per type.
  template <class T>
  T* FindService() const {
    const Service* found = Find(ServiceKey<T>());
    return found ? static_cast<T*>(found->object.get()) : nullptr;
  }
  template <class T>
  T& SetService(std::shared_ptr<T> service) {
    T& ref = *service;
    if (Service* found = Find(ServiceKey<T>())) {
      found->object = std::move(service);
    } else {
      services_.push_back({ServiceKey<T>(), std::move(service)});
    }
    return ref;
  }
  template <class T>
  void ResetService() {
    if (Service* found = Find(ServiceKey<T>())) {
      std::shared_ptr<void> gone = std::move(found->object);
      services_.erase(services_.begin() + (found - services_.data()));
    }
  }


 private:
  EngineDevices devices_;
  FrameClock clock_;
  RandomSource random_;
  Logger log_;
  PhysicsWorld physics_;
  SceneWorld world_;
  SceneManager scenes_;
  struct Service {
    const void* key;
    std::shared_ptr<void> object;
  };
  template <class T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  const Service* Find(const void* key) const {
    for (const Service& s : services_) {
      if (s.key == key) {
        return &s;
      }
    }
    return nullptr;
  }
  Service* Find(const void* key) { return const_cast<Service*>(std::as_const(*this).Find(key)); }

  std::vector<Service> services_;
  bool firstFrame_ = true;
};

}  // namespace mb
