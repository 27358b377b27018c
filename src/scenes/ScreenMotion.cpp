/*
 * Drives purely visual motion from game time. Banners and characters recompute their whole pose
 * each frame from a stored start time or rest position, so nothing accumulates. Banners read the
 * event queue, characters the animator's last trigger, and the timer its label's text; none of
 * these is written back except the label's colour.
 */
#include "scenes/ScreenMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "events/GameEventHandler.h"

namespace mb {

namespace {
// Cubic ease, fast first and slow at the end: t = 0.5 gives 1 - 0.125 = 0.875. Clamping keeps late
// calls at 1.
float EaseOut(float t) {
  const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
  return 1.0f - u * u * u;
}

void SetAlpha(GameObject& object, float alpha) {
  if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
    sprite->color.a = alpha;
  }
  for (GameObject* child : object.transform.Children()) {
    if (auto* text = child->GetComponent<UIText>()) {
      text->color.a = alpha;
    }
  }
}
}  // namespace

void BannerLook::Start() { born_ = Time().time; }

void BannerLook::Update() {
  const float age = Time().time - born_;
  // With no active event at the head, this huge value clamps to a full hold instead of a fade.
  float remaining = 1e9f;
  if (queue && !queue->GameEvents.empty() && queue->GameEvents.front().EventActive) {
    // EventDuration is compared with the clock, so here it is an end time, not a length.
    remaining = queue->GameEvents.front().EventDuration - Time().time;
  }
  const float in = EaseOut(age / SlideIn);
  const float out = std::clamp(remaining / FadeOut, 0.0f, 1.0f);
  // Enters from 1100 pixels left and drifts 160 right while fading. With 0.175 s left, out is 0.5,
  // giving x = 540 + 80 = 620.
  const float x = Centre.x - (1.0f - in) * 1100.0f + (1.0f - out) * 160.0f;
  transform().SetPosition({x, Centre.y, 0.0f});
  SetAlpha(gameObject(), std::min(in, out));
}

void CharacterLook::Start() { rest_ = transform().localPosition; }

std::string CharacterLook::State() const {
  const std::string* last = animator ? animator->LastTrigger() : nullptr;
  // A missing animator or any other trigger falls back to idle, so the sprite path below always
  // names one of four states.
  if (!last || (*last != "kurbeln" && *last != "win" && *last != "loose")) {
    return "leerlauf";
  }
  return *last;
}

void CharacterLook::Update() {
  const std::string state = State();
  const float t = Time().time;
  float fps = 4.0f;
  Vector3 offset;
  float turn = 0.0f;
  if (state == "kurbeln") {
    fps = 10.0f;
    turn = std::sin(t * 12.0f) * 3.0f;
  } else if (state == "win") {
    fps = 6.0f;
    offset.y = std::fabs(std::sin(t * 6.0f)) * 36.0f;
  } else if (state == "loose") {
    fps = 2.0f;
    offset.y = -10.0f;
  } else {
    offset.y = std::sin(t * 2.0f) * 4.0f;  // breathing
  }
  // Frames follow the global clock, not the state's start: at t = 1.35 and 10 fps, 13 % 4 shows
  // frame 1.
  const int frame = static_cast<int>(std::floor(t * fps)) % 4;
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) {
    sprite->sprite.name = "Character/" + Side + "/" + state + "/" + std::to_string(frame);
  }
  transform().localPosition = rest_ + offset;
  transform().localRotation = Quaternion::AngleAxis(turn, Vector3::Forward());
}

void TimerLook::Update() {
  if (!label || !face) {
    return;
  }
  face->enabled = !label->text.empty();
  // Text that is not a number reads as 0 and so counts as hurry.
  const int seconds = std::atoi(label->text.c_str());
  const bool hurry = face->enabled && seconds <= 3;
  label->color = hurry ? Color{0.898f, 0.282f, 0.302f, 1.0f} : Color{0.227f, 0.165f, 0.102f, 1.0f};
}

}  // namespace mb
