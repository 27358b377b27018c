#pragma once
// The screen elements the game writes to: text labels, images with a fill amount, buttons.
// The game sets their state; the front end draws them.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace mb {

class UIText : public Component {
 public:
  bool HasUpdate() const override { return false; }
  std::string text;
  Color color;
};

class UIImage : public Component {
 public:
  bool HasUpdate() const override { return false; }
  Sprite sprite;
  Color color;
  float fillAmount = 1.0f;
};

class UIButton : public Component {
 public:
  bool HasUpdate() const override { return false; }
  std::string label;
  bool interactable = true;
  std::function<void()> onClick;

  void Click() {
    if (interactable && onClick) {
      onClick();
    }
  }
};

}  // namespace mb
