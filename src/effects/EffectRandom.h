#pragma once
// The chance draws of purely visual things (smoke headings, clouds). They come from a stream of
// their own, seeded from the engine's seed, so that adding or tuning an effect never shifts the
// draws the game makes and a recorded match replays exactly.

#include <cstdint>

#include "engine/Random.h"

namespace mb {

class Engine;

class EffectRandom {
 public:
  // The engine's visual stream, created on first use; it follows a later reseed of the engine.
  static RandomSource& Of(Engine& engine);

 private:
  RandomSource stream_;
  std::uint64_t seededFrom_ = 0;
  bool seeded_ = false;
};

}  // namespace mb
