#pragma once
// Every block type the game draws (starting board, coming blocks, refills) comes from here, so
// that a recorded match can hand the same codes back and a scenario can fix them. Without any
// setup it draws from the engine's random source.

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Random.h"

namespace mb {

class Engine;

class BlockDraws {
 public:
  // The engine's draw source, created on first use.
  static BlockDraws& Of(Engine& engine);

  // Hands out the next scripted code, or a random one (from Own if set, else from fallback).
  int Next(RandomSource& fallback);

  std::deque<int> Scripted;
  std::vector<int> Drawn;  // every code handed out, in order
  // A stream of its own, so that block draws do not shift the game's other chance draws.
  std::optional<RandomSource> Own;
};

// The next block type code of the running game.
int DrawBlockType(Engine& engine);

}  // namespace mb
