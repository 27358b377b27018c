#pragma once
// The engine's one random source. Seedable so that a match can be replayed; every draw the game
// makes goes through here.

#include <cstdint>
#include <random>

namespace mb {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 0) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t SeedValue() const { return seed_; }

  // Uniform on the closed interval [a, b]: both ends can come up.
  float Range(float a, float b);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int RangeExclusive(int minInclusive, int maxExclusive);
  // Uniform integer in [minInclusive, maxInclusive].
  int RangeInclusive(int minInclusive, int maxInclusive);

 private:
  std::uint64_t seed_ = 0;
  std::mt19937_64 generator_;
};

}  // namespace mb
