#pragma once
// Real motion for the tutorial's staged objects. The step machine only fires named animation
// triggers; this component watches an animator for them and plays the clip of that name: keyed
// tweens of position and scale (relative to the pose the object had when the trigger fired) and
// of opacity, advanced by the smoothed frame time, so whatever draws the scene sees the objects move.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class Animator;
class GameObject;

enum class Ease { Linear, In, Out, InOut };

struct MotionKey {
  float time = 0.0f;  // seconds from the trigger
  Vector3 offset;     // from the position at the trigger
  Vector3 scale = Vector3::One();  // times the scale at the trigger
  float alpha = 1.0f;
  Ease ease = Ease::InOut;  // how the segment that ends at this key runs
};

constexpr MotionKey KeyAt(float time, Vector3 offset, Ease ease, float alpha = 1.0f, Vector3 scale = Vector3::One()) {
  MotionKey key;
  key.time = time;
  key.offset = offset;
  key.scale = scale;
  key.alpha = alpha;
  key.ease = ease;
  return key;
}

// Keys in time order. Before the first key the object tweens from the pose it had.
using MotionClip = std::vector<MotionKey>;

struct MotionPose {
  Vector3 position;
  Vector3 scale = Vector3::One();
  float alpha = 1.0f;
};

class StagedMotion : public Component {
 public:
  void Start() override;
  void Update() override;

  // The animator whose triggers start clips; the one on this object unless the scene sets
  // another (the preview blocks follow the active block's triggers).
  Animator* animator = nullptr;
  std::map<std::string, MotionClip> Clips;
  // Text the object's label shows from a trigger on (a staged score that counts a run).
  std::map<std::string, std::string> Captions;
  // Opacity the object starts with (a closed panel, a block yet to appear).
  float StartAlpha = 1.0f;

  bool Playing() const { return clip_ != nullptr; }
  float Alpha() const { return alpha_; }

  // The pose of a clip at a moment, starting from a pose.
  static MotionPose Sample(const MotionClip& clip, const MotionPose& from, float elapsed);
  static float Eased(Ease ease, float t);

 private:
  void Apply(const MotionPose& pose);
  void ApplyAlpha(GameObject& object, float alpha);

  std::size_t seenTriggers_ = 0;
  const MotionClip* clip_ = nullptr;
  MotionPose from_;
  float elapsed_ = 0.0f;
  float alpha_ = 1.0f;
};

}  // namespace mb
