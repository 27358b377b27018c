#pragma once
// Turns the real clock into the frame times the engine steps with. A long gap (a dragged
// window, a debugger stop) is clamped so the match never jumps ahead by seconds; the smoothed
// time follows the measured one with an exponential filter so animations do not stutter.

#include <cstdint>

namespace mb {

class FrameTimer {
 public:
  static constexpr float kMaxFrame = 0.1f;        // seconds: longer frames count as this
  static constexpr float kFixedStep = 1.0f / 60.0f;
  static constexpr float kSmoothing = 0.1f;       // weight of the newest frame

  explicit FrameTimer(bool fixedStep = false) : fixedStep_(fixedStep) {}

  // Takes the real elapsed time since the last frame and returns the frame's length; with a
  // fixed step the real time is ignored.
  float Next(float measuredSeconds);
  float Smoothed() const { return smoothed_; }

 private:
  bool fixedStep_;
  bool first_ = true;
  float smoothed_ = kFixedStep;
};

}  // namespace mb
