/*
 * An image's colour is moved between Colorfrom and ColorTO by one position, speed, which climbs
 * during the fade-in and falls during the fade-out. Test_SceneFadeIn adds a scene load:
 * LoadGameLevel sets a time, Update starts the load held back, and jumpToSCene or the end of the
 * fade-out releases it.
 */
#include "ui/SceneFade.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "online/NetworkManager.h"

namespace mb {

namespace {
struct FadeSlot {
  Test_SceneFadeIn* instance = nullptr;
};

Color Blend(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void SceneFade::Update() {
  if (!img) {
    return;
  }
  // Half the frame time makes a run from 0 to 1 last two seconds. The fade-in goes on to 1.1,
  // about 2.2 s, and as Blend clamps the excess the end colour holds for the last 0.2 s.
  const float step = Time().deltaTime * 0.5f;
  if (fadeIn) {
    speed += step;
    img->color = Blend(Colorfrom, ColorTO, speed);
    if (speed > 1.1f) {
      speed = 1.0f;
      fadeIn = false;
    }
  } else if (fadeOut) {
    speed -= step;
    img->color = Blend(Colorfrom, ColorTO, speed);
    if (speed < 0.0f) {
      speed = 0.0f;
      fadeOut = false;
      OnFadeOutEnded();
    }
  }
}

Test_SceneFadeIn* Test_SceneFadeIn::Instance(Engine& engine) {
  auto* slot = engine.FindService<FadeSlot>();
  return slot ? slot->instance : nullptr;
}

void Test_SceneFadeIn::Awake() { engine().SetService(std::make_shared<FadeSlot>(FadeSlot{this})); }

void Test_SceneFadeIn::OnDestroy() {
  // Only the instance in the slot clears it, so a newer one that has taken its place stays
  // registered.
  if (Instance(engine()) == this) {
    engine().ResetService<FadeSlot>();
  }
}

void Test_SceneFadeIn::Start() { img = gameObject().GetComponent<UIImage>(); }

void Test_SceneFadeIn::LoadGameLevel() { preloadAt_ = Time().time + kPreloadDelay; }

void Test_SceneFadeIn::jumpToSCene() {
  if (preload_) {
    preload_->allowSceneActivation = true;
  }
}

void Test_SceneFadeIn::Update() {
  if (preloadAt_ >= 0.0f && Time().time >= preloadAt_) {
    // A negative time means nothing is pending, so each request starts one load.
    preloadAt_ = -1.0f;
    preload_ = engine().Scenes().LoadSceneAsync(kOnlineGameScene);
    preload_->allowSceneActivation = false;
  }
  SceneFade::Update();
}

void FadeInForGame::Start() {
  if (!img) {
    img = gameObject().GetComponent<UIImage>();
  }
  gameObject().SetActive(true);
}

}  // namespace mb
