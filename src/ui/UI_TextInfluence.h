#pragma once
// One letter of a wavy label: it bobs about its rest position on a cosine wave.

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class UI_TextInfluence : public Component {
 public:
  void Start() override;
  void Update() override;

  void SetInfluenceValues(bool useLocalRotation, float speed, float timeOffset, float strength, bool isActive);
  void SetActive(bool isActive) { IsActive = isActive; }
  void SetBasePosition();

  Vector3 BaseOffset;  // rest position, taken at start-up
  bool UseLocalRotation = false;  // bob along the letter's own up direction
  float Speed = 0.0f;
  float TimeOffset = 0.0f;  // seconds
  float Strength = 0.0f;
  bool IsActive = false;
};

}  // namespace mb
