#pragma once
// Takes the tutorial on its own for demonstrations and screenshots: it touches each selection
// step's target and presses the dialog box's button after a reading pause, through the same
// press path a person's mouse takes.

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class TutorialEventHandler;

class TutorialAutopilot : public Component {
 public:
  void Start() override;
  void Update() override;

  std::function<void(Vector2 screen)> Press;
  TutorialEventHandler* tutorialEventHandler = nullptr;  // found on the scene when not given
  float ReadingTime = 2.5f;  // seconds a step is read before its button is pressed
  float TouchDelay = 1.0f;   // seconds before a shown target is touched

 private:
  const void* step_ = nullptr;
  int state_ = -1;
  float since_ = 0.0f;
};

}  // namespace mb
