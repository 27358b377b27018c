/*
 * Draws all values from one Mersenne Twister, so a replay needs the same seed and the same draws
 * in the same order.
 */
#include "engine/Random.h"

namespace mb {

void RandomSource::Seed(std::uint64_t seed) {
  seed_ = seed;
  generator_.seed(seed);
}

float RandomSource::Range(float a, float b) {
  // 2^24 + 1 evenly spaced steps including both ends; finer than a float's own spacing near 1.
  constexpr std::uint64_t kSteps = (1ull << 24);
  const std::uint64_t k = generator_() % (kSteps + 1);
  const double t = static_cast<double>(k) / static_cast<double>(kSteps);
  // Computed in double; k = 0 gives a and k = kSteps gives b.
  return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
}

int RandomSource::RangeExclusive(int minInclusive, int maxExclusive) {
  // An empty range consumes no draw. Testing first also keeps the subtraction below from
  // overflowing.
  if (maxExclusive <= minInclusive) {
    return minInclusive;
  }
  return RangeInclusive(minInclusive, maxExclusive - 1);
}

int RandomSource::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) {
    return minInclusive;
  }
  std::uniform_int_distribution<int> dist(minInclusive, maxInclusive);
  return dist(generator_);
}

}  // namespace mb
