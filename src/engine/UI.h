#pragma once
// The screen elements the game writes to: text labels, images with a fill amount, buttons,
// text fields.
// The game sets their state; the front end draws them.

#include <functional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace mb {

// Marks the root of the screen overlay: everything below it is placed in screen pixels (a
// 1080 x 1920 portrait screen, origin bottom-left) instead of through the scene camera.
class UICanvas : public Component {
 public:
  bool HasUpdate() const override { return false; }
};

// The box an overlay element fills, centred on its object's position, in pixels before the
// object's scale. Elements with a negative layer are drawn behind the scene (backdrops).
class UIRect : public Component {
 public:
  UIRect() = default;
  UIRect(float width, float height, int drawLayer = 0) : size{width, height}, layer(drawLayer) {}
  bool HasUpdate() const override { return false; }
  Vector2 size{100.0f, 100.0f};
  int layer = 0;
  bool flipX = false;
};

enum class TextAlign { Left, Center, Right };

class UIText : public Component {
 public:
  bool HasUpdate() const override { return false; }
  std::string text;
  Color color;
  float fontSize = 48.0f;  // pixels
  bool bold = false;
  float outline = 0.0f;  // pixels of dark outline, for text over the scenery
  Color outlineColor{0.114f, 0.239f, 0.420f, 1.0f};
  TextAlign align = TextAlign::Center;
  // Pixels each letter is raised by, in reading order (a wavy label); letters past its end sit
  // on the line. Empty: the line is drawn whole.
  std::vector<float> letterLift;
};

class UIImage : public Component {
 public:
  bool HasUpdate() const override { return false; }
  Sprite sprite;
  Color color;
  float fillAmount = 1.0f;
  // Scrolls the picture inside its box, in picture lengths; it repeats, so only the fraction shows.
  Vector2 textureOffset;
};

// The pictures of a button without an image of its own.
inline constexpr const char* kButtonLook = "UI/Button";
inline constexpr const char* kButtonHoverLook = "UI/Button/Hover";
inline constexpr const char* kButtonPressedLook = "UI/Button/Pressed";
inline constexpr const char* kButtonDisabledLook = "UI/Button/Disabled";
inline constexpr const char* kButtonLooks[] = {kButtonLook, kButtonHoverLook, kButtonPressedLook, kButtonDisabledLook};

class UIButton : public Component {
 public:
  bool HasUpdate() const override { return false; }
  std::string label;
  bool interactable = true;
  std::function<void()> onClick;
  // Set by the front end each frame, for the button's look.
  bool hovered = false;
  bool pressed = false;

  void Click() {
    if (interactable && onClick) {
      onClick();
    }
  }
};

// A one-line text field: the front end focuses it on a press and feeds it typed and pasted
// text; the game reads text. At most characterLimit characters (UTF-8 code points) are kept.
class UIInputField : public Component {
 public:
  bool HasUpdate() const override { return false; }
  std::string text;
  std::string placeholder;
  std::size_t characterLimit = 16;
  bool focused = false;
  bool interactable = true;

  // Appends what fits, dropping control characters (newlines, tabs) and broken UTF-8.
  void Type(std::string_view typed);
  // Removes the last character.
  void Backspace();
};

}  // namespace mb
