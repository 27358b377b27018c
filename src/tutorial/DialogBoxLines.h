#pragma once
// Lays a dialog box's text out in lines. The step machine writes a whole step's text, with its
// own line breaks, into one label; screen labels draw a single line each, so this component keeps
// that label undrawn and shows its text wrapped at word boundaries across a column of line labels.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace mb {

class UIText;

class DialogBoxLines : public Component {
 public:
  void Update() override;

  // Breaks at the text's own line breaks, then between words so that no line runs longer than
  // maxChars characters (a single longer word keeps a line of its own). Spaces inside a line are
  // kept as written; the space a line is broken at is dropped.
  static std::vector<std::string> Wrap(const std::string& text, std::size_t maxChars);

  UIText* Source = nullptr;
  std::vector<UIText*> Lines;  // children of Source, top to bottom, centred on it as a block
  std::size_t MaxChars = 32;
  float LineSpacing = 44.0f;  // in Source's units

 private:
  void Layout();
  std::string shown_;
  bool laidOut_ = false;
};

}  // namespace mb
