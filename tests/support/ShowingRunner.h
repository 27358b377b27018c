#pragma once
// A headless engine that still makes and steps what only shows (scenery, effects, letters and
// panels in motion), as a window does: the tests of how the game looks run on it. A plain
// headless engine leaves those out.

#include <cstdint>

#include "platform/headless/Headless.h"

namespace mb::test {

class ShowingRunner : public HeadlessRunner {
 public:
  explicit ShowingRunner(std::uint64_t seed = 0, float step = 1.0f / 60.0f) : HeadlessRunner(seed, step) {
    platform.showsScene = true;
  }
};

}  // namespace mb::test
