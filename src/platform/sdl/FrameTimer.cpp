/*
 * Bounds each measured frame time, puts the fixed step in for NaN or infinity, and starts
 * smoothing from the first.
 */
#include "platform/sdl/FrameTimer.h"

#include <algorithm>
#include <cmath>

namespace mb {

float FrameTimer::Next(float measured) {
  if (fixedStep_) {
    smoothed_ = kFixedStep;
    return kFixedStep;
  }
  const float dt = std::isfinite(measured) ? std::clamp(measured, 0.0f, kMaxFrame) : kFixedStep;
  smoothed_ = first_ ? dt : smoothed_ + (dt - smoothed_) * kSmoothing;
  first_ = false;
  return dt;
}

}  // namespace mb
