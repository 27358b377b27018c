#pragma once
// Null-tolerant steps on screen objects the scene may or may not have set: show, hide, test
// and write a label.

#include <string>

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mb::ui {

inline bool IsShown(const GameObject* object) { return object && object->ActiveSelf(); }

inline void SetShown(GameObject* object, bool shown) {
  if (object) {
    object->SetActive(shown);
  }
}

inline void Toggle(GameObject* object) { SetShown(object, !IsShown(object)); }

inline void SetText(UIText* label, const std::string& text) {
  if (label) {
    label->text = text;
  }
}

}  // namespace mb::ui
