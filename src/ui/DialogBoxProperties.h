#pragma once
// The text holder of a dialog box: the label a step's text is written into.

#include "engine/Component.h"

namespace mb {

class UIText;

class DialogBoxProperties : public Component {
 public:
  bool HasUpdate() const override { return false; }
  UIText* DialogBoxText = nullptr;
};

}  // namespace mb
