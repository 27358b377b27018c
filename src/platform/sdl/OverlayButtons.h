#pragma once
// The overlay's buttons under the pointer and the press: each frame marks the button under the
// mouse as hovered and the one held down as pressed, and clicks the button a press began on.
// That press then belongs to the button, not to the board behind it. A press on a text field
// focuses it, and the keyboard's text goes to the focused field.

namespace mb {

class Engine;
class SdlInput;

class OverlayButtons {
 public:
  // Returns true when a button took this frame's press.
  bool Step(Engine& engine, SdlInput& input);

 private:
  // Focuses the field under a press (none when the press missed every field) and types into
  // the focused one.
  bool StepFields(Engine& engine, SdlInput& input);
};

}  // namespace mb
