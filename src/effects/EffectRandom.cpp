#include "effects/EffectRandom.h"

#include <memory>

#include "engine/Engine.h"

namespace mb {

namespace {
// Keeps the visual stream apart from every other stream seeded from the same engine seed.
constexpr std::uint64_t kSalt = 0xEFFEC75C3E4E5ull;
}  // namespace

RandomSource& EffectRandom::Of(Engine& engine) {
  auto* own = engine.FindService<EffectRandom>();
  if (!own) {
    own = &engine.SetService(std::make_shared<EffectRandom>());
  }
  const std::uint64_t seed = engine.Random().SeedValue();
  if (!own->seeded_ || own->seededFrom_ != seed) {
    own->stream_.Seed(seed ^ kSalt);
    own->seededFrom_ = seed;
    own->seeded_ = true;
  }
  return own->stream_;
}

}  // namespace mb
