#pragma once
// A whole program on the headless platform for walking the menus: every scene registered, a
// real settings file in a temporary folder, the autopilot on the local side of each match, and
// buttons pressed by name the way a person's click reaches them.

#include <gtest/gtest.h>

#include <string>

#include "engine/FileSettingsStore.h"
#include "engine/UI.h"
#include "platform/headless/Headless.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuScenes.h"
#include "ui/StartScript.h"
#include "support/TempFolder.h"

namespace mb::test {

class MenuProgram {
 public:
  explicit MenuProgram(std::uint64_t seed, const std::filesystem::path& folder)
      : runner(seed), store(folder) {
    runner.engine().SetSettings(store);
    GameSceneOptions options;
    options.autopilot = 0.5f;
    options.press = [this](Vector2 at) {
      if (!pressesClickButtons || !ClickButtonAt(at)) runner.input.PressNextFrame(at);
    };
    RegisterGameScenes(runner.engine(), options);
    RegisterMenuScenes(runner.engine());
  }

  Engine& engine() { return runner.engine(); }
  // Program start: the start-up scene and its first frame.
  void Start() {
    engine().Scenes().LoadScene(kStartUpScene);
    engine().Scenes().EndOfFrame();
    runner.Step();
  }
  int Scene() { return engine().Scenes().ActiveSceneIndex(); }

  template <class T>
  T* Find() {
    return engine().World().FindObjectOfType<T>();
  }
  GameObject* Shown(const std::string& name) {
    GameObject* object = engine().World().Find(name);
    return object && object->ActiveInHierarchy() ? object : nullptr;
  }
  // Clicks the named button, which must be on screen and usable.
  void Press(const std::string& name) {
    GameObject* object = Shown(name);
    ASSERT_NE(object, nullptr) << name << " is not shown";
    UIButton* button = object->GetComponent<UIButton>();
    ASSERT_NE(button, nullptr) << name << " is no button";
    ASSERT_TRUE(button->interactable) << name;
    button->Click();
    runner.Step();
  }
  bool RunUntilScene(int index, float seconds = 30.0f) {
    return runner.RunUntil([&] { return Scene() == index; }, static_cast<int>(seconds * 60.0f));
  }
  bool RunUntilShown(const std::string& name, float seconds) {
    return runner.RunUntil([&] { return Shown(name) != nullptr; }, static_cast<int>(seconds * 60.0f));
  }

  HeadlessRunner runner;
  FileSettingsStore store;
  // The headless platform has no overlay to take presses: with this set, an autopilot's press
  // on the very centre of a shown button clicks it, as the window would.
  bool pressesClickButtons = false;

 private:
  bool ClickButtonAt(Vector2 at) {
    for (const auto& object : engine().World().Objects()) {
      auto* button = object->GetComponent<UIButton>();
      const Vector3 centre = object->transform.Position();
      if (button && object->ActiveInHierarchy() && centre.x == at.x && centre.y == at.y) {
        button->Click();
        return true;
      }
    }
    return false;
  }
};

}  // namespace mb::test
