/*
 * Each frame this picks up the triggers newly added to an animator's list, starts the clip filed
 * under that name and writes the sampled pose to the transform and the colours. Update advances
 * the clock, Sample turns clip, starting pose and time into a pose without touching the object,
 * and Apply stores it. A new trigger replaces a running clip and starts from the pose reached so
 * far.
 */
#include "tutorial/StagedMotion.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace mb {

float StagedMotion::Eased(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::In: return t * t * t;
    case Ease::Out: return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Ease::InOut: return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

// Every key is measured against the pose at the trigger, not against the key before it, so offsets
// of 10 and then 30 end 30 away, not 40. Past the last key its pose is returned, and an empty clip
// returns the starting pose.
MotionPose StagedMotion::Sample(const MotionClip& clip, const MotionPose& from, float elapsed) {
  MotionPose start = from;
  float startTime = 0.0f;
  for (const MotionKey& key : clip) {
    const MotionPose end{from.position + key.offset, Vector3::Scale(from.scale, key.scale), key.alpha};
    if (elapsed < key.time) {
      const float span = key.time - startTime;
      // With keys at 1 s and 3 s, an elapsed time of 1.5 s is a quarter of the way, which InOut
      // turns into about 0.16.
      const float t = Eased(key.ease, span > 0.0f ? (elapsed - startTime) / span : 1.0f);
      return {Vector3::Lerp(start.position, end.position, t), Vector3::Lerp(start.scale, end.scale, t),
              start.alpha + (end.alpha - start.alpha) * t};
    }
    start = end;
    startTime = key.time;
  }
  return start;
}

void StagedMotion::Start() {
  if (!animator) {
    animator = gameObject().GetComponent<Animator>();
  }
  if (animator) {
    // Triggers already in the list count as seen, so only later ones start a clip.
    seenTriggers_ = animator->triggers.size();
  }
  alpha_ = StartAlpha;
  ApplyAlpha(gameObject(), alpha_);
}

void StagedMotion::Update() {
  if (animator) {
    // A trigger without a clip here is meant for another object that watches the same animator.
    for (; seenTriggers_ < animator->triggers.size(); ++seenTriggers_) {
      const std::string& trigger = animator->triggers[seenTriggers_];
      if (auto caption = Captions.find(trigger); caption != Captions.end()) {
        if (auto* label = gameObject().GetComponent<UIText>()) {
          label->text = caption->second;
        }
      }
      auto it = Clips.find(trigger);
      if (it != Clips.end() && !it->second.empty()) {
        // This points into Clips, so the entry must stay in place while it plays.
        clip_ = &it->second;
        from_ = {transform().localPosition, transform().localScale, alpha_};
        elapsed_ = 0.0f;
      }
    }
  }
  if (!clip_) {
    return;
  }
  elapsed_ += Time().smoothDeltaTime;
  Apply(Sample(*clip_, from_, elapsed_));
  // The pose just applied was already the last key's, so the clip can be dropped.
  if (elapsed_ >= clip_->back().time) {
    clip_ = nullptr;
  }
}

void StagedMotion::Apply(const MotionPose& pose) {
  transform().localPosition = pose.position;
  transform().localScale = pose.scale;
  if (pose.alpha != alpha_) {
    alpha_ = pose.alpha;
    ApplyAlpha(gameObject(), alpha_);
  }
}

// Fades the object with everything drawn on it and below it (a dialog box and its text).
void StagedMotion::ApplyAlpha(GameObject& object, float alpha) {
  if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
    sprite->color.a = alpha;
  }
  if (auto* image = object.GetComponent<UIImage>()) {
    image->color.a = alpha;
  }
  if (auto* text = object.GetComponent<UIText>()) {
    text->color.a = alpha;
  }
  for (GameObject* child : object.transform.Children()) {
    ApplyAlpha(*child, alpha);
  }
}

}  // namespace mb
