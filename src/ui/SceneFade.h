#pragma once
// The fades over a freshly loaded scene: an image blended from one colour to another and back.
// The main menu's fade also holds the background preload of the online game scene, which it
// lets activate when asked or when its fade-out ends.

#include <memory>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace mb {

class UIImage;
struct AsyncOperation;

class SceneFade : public Component {
 public:
  void Update() override;

  UIImage* img = nullptr;
  float speed = 0.0f;  // the fade position, 0 to 1
  Color Colorfrom{0.0f, 0.0f, 0.0f, 1.0f};
  Color ColorTO{0.0f, 0.0f, 0.0f, 0.0f};
  bool fadeIn = true;
  bool fadeOut = true;

 protected:
  virtual void OnFadeOutEnded() {}
};

// In the main menu; one per engine, reached through Instance.
class Test_SceneFadeIn : public SceneFade {
 public:
  static Test_SceneFadeIn* Instance(Engine& engine);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void preloadGameScene() { LoadGameLevel(); }
  // Waits a second, then loads the online game scene in the background, held back.
  void LoadGameLevel();
  void jumpToSCene();

  static constexpr float kPreloadDelay = 1.0f;

 protected:
  void OnFadeOutEnded() override { jumpToSCene(); }

 private:
  float preloadAt_ = -1.0f;
  std::shared_ptr<AsyncOperation> preload_;
};

// In the game scenes: the same fade, nothing loaded.
class FadeInForGame : public SceneFade {
 public:
  void Start() override;
};

}  // namespace mb
