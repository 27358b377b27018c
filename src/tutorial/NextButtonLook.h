#pragma once
// The dialog box's button looks pressable only while the running step waits for it: during a
// transition, and while a selection step waits for its touch, it is drawn disabled.

#include "engine/Component.h"

namespace mb {

class TutorialEventHandler;
class UIButton;

class NextButtonLook : public Component {
 public:
  void Update() override;

  TutorialEventHandler* tutorialEventHandler = nullptr;
  UIButton* Button = nullptr;
};

}  // namespace mb
