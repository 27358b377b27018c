#include "engine/Engine.h"

namespace mb {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(EngineDevices devices, std::uint64_t seed)
    : devices_(devices), random_(seed), world_(*this), scenes_(*this) {
  if (!currentEngine) {
    currentEngine = this;
  }
}

Engine::~Engine() {
  services_.clear();
  if (currentEngine == this) {
    currentEngine = nullptr;
  }
}

Engine* Engine::Current() { return currentEngine; }

void Engine::MakeCurrent() { currentEngine = this; }

void Engine::Frame(float deltaTime, float smoothDeltaTime) {
  MakeCurrent();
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
