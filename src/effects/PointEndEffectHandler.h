#pragma once
// One burst at the end of a point token's flight: invisible until its start, then it grows to
// three times its size while turning a little, and fades out over its first moments.


#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"

namespace mb {

class UIImage;

class PointEndEffectHandler : public Component {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

  // Starts delay seconds from now, fading out over fadeOutTime.
  void SetStartTime(float delay, float fadeOutTime);

  GameObject* gameCanvas = nullptr;
  float LifeTime = 1.0f;
  float RotationSpeed = 2.0f;  // degrees reached at the end of the growth
  UIImage* MainImage = nullptr;
  Color MainColor;
  Transform* EndEffectTransform = nullptr;
  float ScaleDelta = 0.0f;
  float StartTime = kNotScheduled;
  bool FadeOut = false;
  float FadeOutDelta = 0.0f;
  float FadeOutDuration = 0.0f;

 private:
  void Grow();
  void Fade();
};

// The single-player scene's burst behaves the same.
using SP_PointEndEffectHandler = PointEndEffectHandler;

}  // namespace mb
