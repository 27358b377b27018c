#pragma once
// How a game client starts, in a desktop window and in a browser alike: every scene registered,
// the room server's client lent to the network manager, scripted presses added, and the first
// scene loaded.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/SceneCatalogue.h"
#include "scenes/GameScenes.h"
#include "scenes/ScriptedPresses.h"

namespace mb {

class Engine;
class IMultiplayerClient;

struct ClientStart {
  GameSceneOptions scenes;
  std::shared_ptr<IMultiplayerClient> client;
  std::vector<ScriptedPress> presses;
  int scene = kStartUpScene;  // a later one skips the name question and uses the stored name
};

void StartClient(Engine& engine, ClientStart start);

// The random seed of a run that was given none.
std::uint64_t SeedFromClock();

}  // namespace mb
