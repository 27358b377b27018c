#pragma once
// The game scenes a program can load by build index, registered with the engine's scene
// manager: the online match (2), the tutorial (3), the single-player match (4) and the same
// match against an invented online opponent (5). With an autopilot strength the local side
// plays itself, match after match.

#include <functional>
#include <optional>

#include "engine/Math.h"

namespace mb {

class Engine;

struct GameSceneOptions {
  std::optional<float> autopilot;
  // Where the autopilot's presses go (the platform's input).
  std::function<void(Vector2 screen)> press;
};

void RegisterGameScenes(Engine& engine, const GameSceneOptions& options);

}  // namespace mb
