#pragma once
// Pictures on scene objects. A sprite is named; the SDL front end knows how to draw each name
// (block pictures are drawn procedurally), headless nobody draws anything.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  constexpr bool operator==(const Color&) const = default;
};

struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;  // not constexpr: libc++ 13's string compare is not
};

class SpriteRenderer : public Component {
 public:
  bool HasUpdate() const override { return false; }
  Sprite sprite;
  Color color;
  // The farther picture is drawn first; at the same depth, the lower order first. So the board's
  // frame can lie in the blocks' own plane, and be seen at their scale, yet stay behind them.
  int sortingOrder = 0;
};

// Pictures and text lines a scene shows only later (the characters' other states, the
// end-of-match banners), listed with their size on the overlay in pixels, so the front end can
// draw them all when the scene starts instead of in the middle of play.
class SpritePreload : public Component {
 public:
  struct Entry {
    Sprite sprite;
    Vector2 size;
  };
  // A text line as a label would show it (see UIText).
  struct TextEntry {
    std::string text;
    float fontSize = 48.0f;
    bool bold = false;
    float outline = 0.0f;
    Color color;
  };
  bool HasUpdate() const override { return false; }
  std::vector<Entry> pictures;
  std::vector<TextEntry> texts;
  bool done = false;  // set by the front end once drawn
};

}  // namespace mb
