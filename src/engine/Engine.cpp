#include "engine/Engine.h"

namespace mb {

Engine::Engine(EngineDevices devices, std::uint64_t seed)
    : devices_(devices), random_(seed), world_(*this), scenes_(*this) {}

Engine::~Engine() {
  // The latest first: a service may lean on one set up before it.
  while (!services_.empty()) {
    std::shared_ptr<void> gone = std::move(services_.back().object);
    services_.pop_back();
  }
}

void Engine::Frame(float deltaTime, float smoothDeltaTime) {
  // The first frame keeps the clock's starting time; its deltaTime is published but not added.
  if (firstFrame_) {
    firstFrame_ = false;
  } else {
    clock_.time += deltaTime;
  }
  clock_.deltaTime = deltaTime;
  clock_.smoothDeltaTime = smoothDeltaTime;
  ++clock_.frameCount;

  world_.StartPending();
  world_.UpdateAll();
  world_.GUIAll();
  physics_.Step(deltaTime);
  world_.SweepDestroyed(clock_.time);
  scenes_.EndOfFrame();
}

}  // namespace mb
