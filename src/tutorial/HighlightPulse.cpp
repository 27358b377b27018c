/*
 * Swings the opacity of the images found on this object and its descendants at Start. Each frame
 * computes the alpha from the stored one, so the changes never add up.
 */
#include "tutorial/HighlightPulse.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace mb {

void HighlightPulse::Collect(GameObject& object) {
  if (auto* image = object.GetComponent<UIImage>()) {
    pictures_.push_back({image, image->color.a});
  }
  for (GameObject* child : object.transform.Children()) {
    Collect(*child);
  }
}

void HighlightPulse::Start() { Collect(gameObject()); }

void HighlightPulse::Update() {
  phase_ = std::fmod(phase_ + Time().smoothDeltaTime / Period, 1.0f);
  const float swing = 0.5f + 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase_);
  for (const Picture& picture : pictures_) {
    // With Depth 0.45, an alpha of 0.8 falls to 0.44 at half a period and then returns.
    picture.image->color.a = picture.alpha * (1.0f - Depth * (1.0f - swing));
  }
}

}  // namespace mb
