#pragma once
// The first start's name question as people expect it of a form: Return (a phone keyboard's
// Done) saves the name as the button does, and a name that reaches the field's limit says so.

#include <string>

#include "engine/Component.h"

namespace mb {

class StartScript;
class UIInputField;
class UIText;

class NameQuestion : public Component {
 public:
  void Update() override;

  StartScript* start = nullptr;
  UIInputField* field = nullptr;
  UIText* hint = nullptr;
  std::string Hint;  // the hint while the name is shorter than the limit

  static std::string LimitText(std::size_t limit);
};

}  // namespace mb
