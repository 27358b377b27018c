#pragma once
// Game time as the components see it. The platform reads the real clock once per frame (or
// steps a fixed amount headless) and everything else reads these fields.

#include <cstdint>
#include <limits>

namespace mb {

inline constexpr float kNotScheduled = std::numeric_limits<float>::infinity();

struct FrameClock {
  float time = 0.0f;             // game time at the start of this frame, seconds
  float deltaTime = 0.0f;        // length of this frame, seconds
  float smoothDeltaTime = 0.0f;  // smoothed frame length; animations advance by it
  std::uint64_t frameCount = 0;  // frames stepped so far
};

}  // namespace mb
