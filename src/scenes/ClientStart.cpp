/*
 * Brings a client up in a fixed order: the scenes are registered and the multiplayer client is
 * lent before the first scene is asked for.
 */
#include "scenes/ClientStart.h"

#include <chrono>
#include <utility>

#include "engine/Engine.h"
#include "online/NetworkManager.h"
#include "scenes/MenuScenes.h"

namespace mb {

void StartClient(Engine& engine, ClientStart start) {
  RegisterGameScenes(engine, start.scenes);
  RegisterMenuScenes(engine);
  LendMultiplayerClient(engine, std::move(start.client));
  if (!start.presses.empty()) {
    AddScriptedPresses(engine, std::move(start.presses));
  }
  if (start.scene != kStartUpScene) {
    StartWithoutStartUp(engine);
  }
  engine.Scenes().LoadScene(start.scene);
  engine.Scenes().EndOfFrame();
}

// Counts steady clock ticks, so the value is no calendar time.
std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace mb
