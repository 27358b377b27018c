#pragma once
// The hooks on an event banner that its animation calls at points set in the animation data:
// sounds from the scene's sound component, and fades of the banner's text line.

#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace mb {

class SoundComponent;
class UIText;

class AnimationEvent : public Component {
 public:
  explicit AnimationEvent(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  // Remembers the text's colour; the text line is the first one on the banner unless set.
  void Start() override;
  // Advances the fades: the fade-in first, the fade-out second.
  void Update() override;

  void PlaySoundLowVolume(int ID);
  void PlaySoundMedVolume(int ID);
  void PlaySoundHighVolume(int ID);
  void PlaySoundWithRandomPitchLowVolume(int ID);
  void PlaySoundWithRandomPitchMedVolume(int ID);
  void PlaySoundWithRandomPitchHighVolume(int ID);

  // Fades the text from transparent to opaque, or back, over duration seconds.
  void FadeTextIn(float duration);
  void FadeTextOut(float duration);

  const GameVariant Variant;

  // The scene's sound component, handed over by the event queue when it creates the banner.
  SoundComponent* soundHandler = nullptr;
  UIText* Text = nullptr;

  bool FadeIn = false;
  bool FadeOut = false;
  float FadeInDelta = 0.0f;
  float FadeOutDelta = 0.0f;
  float FadeInDuration = 0.0f;
  float FadeOutDuration = 0.0f;
  Color TextColor;

 private:
  // Colours the text at t between opaque (0) and transparent (1).
  void ColourText(float t);
};

class SP_AnimationEvent : public AnimationEvent {
 public:
  SP_AnimationEvent() : AnimationEvent(GameVariant::SinglePlayer) {}
};

}  // namespace mb
