#pragma once
// The start-up scene: keeps the screen awake, asks for the player's name on the very first run,
// then shows the loading bar while the main menu loads in the background, and starts the
// progression record.

#include <memory>
#include <string>

#include "common/SceneCatalogue.h"
#include "engine/Component.h"

namespace mb {

class GameObject;
class UIImage;
class UIInputField;
struct AsyncOperation;

class StartScript : public Component {
 public:
  void Start() override;
  // The loading bar while the main menu loads.
  void Update() override;

  void button_SavePlayerName();
  void Activate();
  void changeLevel();
  void AppClose();

  GameObject* ui_questionforLogin = nullptr;
  UIInputField* inputname = nullptr;
  GameObject* ui_loading_bar = nullptr;
  GameObject* ui_loadingfx = nullptr;
  UIImage* uiprocent = nullptr;
  std::string PlayerName;

  static constexpr float kLoadDelay = 1.0f;
  static constexpr float kBarInterval = 0.025f;

 private:
  void GiveNameToNetwork();
  bool loading_ = false;
  float loadAt_ = 0.0f;
  float nextBarAt_ = 0.0f;
  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace mb
