/*
 * Runs a banner's text fades and passes its sound calls on to the scene's sound component.
 * FadeTextIn and FadeTextOut only load a countdown; Update runs it down by the frame time and
 * recolours the text. Without a sound component or a text line the calls do nothing visible or
 * audible.
 */
#include "events/AnimationEvent.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "events/SoundHandler.h"

namespace mb {

void AnimationEvent::Start() {
  Text = Text ? Text : gameObject().GetComponentInChildren<UIText>();
  if (Text) {
    TextColor = Text->color;
  }
}

void AnimationEvent::Update() {
  const float dt = Time().deltaTime;
  // After 0.5 s of a 2 s fade-in, t is 1.5 / 2 = 0.75 and the alpha 0.25.
  if (FadeIn && FadeInDelta > 0.0f) {
    FadeInDelta -= dt;
    ColourText(FadeInDelta / FadeInDuration);
  }
  if (FadeIn && FadeInDelta <= 0.0f) {
    FadeIn = false;
  }
  // When both fades run, this one writes the colour last and so decides what is seen.
  if (FadeOut && FadeOutDelta > 0.0f) {
    FadeOutDelta -= dt;
    ColourText(1.0f - FadeOutDelta / FadeOutDuration);
  }
  if (FadeOut && FadeOutDelta <= 0.0f) {
    FadeOut = false;
  }
}

void AnimationEvent::ColourText(float t) {
  if (!Text) {
    return;
  }
  // Delta > 0 implies duration > 0, so t is a number; clamping keeps a late frame in range.
  t = std::clamp(t, 0.0f, 1.0f);
  // Starts from the remembered colour and replaces its alpha, so a finished fade-in is fully
  // opaque whatever alpha the text had at Start.
  Color colour = TextColor;
  colour.a = 1.0f - t;
  Text->color = colour;
}

void AnimationEvent::FadeTextIn(float duration) {
  FadeInDelta = duration;
  FadeInDuration = duration;
  FadeIn = true;
}

void AnimationEvent::FadeTextOut(float duration) {
  FadeOutDelta = duration;
  FadeOutDuration = duration;
  FadeOut = true;
}

void AnimationEvent::PlaySoundLowVolume(int ID) {
  if (soundHandler) {
    soundHandler->PlaySoundLowVolume(ID);
  }
}

void AnimationEvent::PlaySoundMedVolume(int ID) {
  if (soundHandler) {
    soundHandler->PlaySoundMedVolume(ID);
  }
}

void AnimationEvent::PlaySoundHighVolume(int ID) {
  if (soundHandler) {
    soundHandler->PlaySoundHighVolume(ID);
  }
}

void AnimationEvent::PlaySoundWithRandomPitchLowVolume(int ID) {
  if (soundHandler) {
    soundHandler->PlaySoundWithRandomPitchLowVolume(ID);
  }
}

void AnimationEvent::PlaySoundWithRandomPitchMedVolume(int ID) {
  if (soundHandler) {
    soundHandler->PlaySoundWithRandomPitchMedVolume(ID);
  }
}

void AnimationEvent::PlaySoundWithRandomPitchHighVolume(int ID) {
  if (soundHandler) {
    soundHandler->PlaySoundWithRandomPitchHighVolume(ID);
  }
}

}  // namespace mb
