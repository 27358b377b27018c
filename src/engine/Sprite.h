#pragma once
// Pictures on scene objects. A sprite is named; the SDL front end knows how to draw each name
// (block pictures are drawn procedurally), headless nobody draws anything.

#include <string>

#include "engine/Component.h"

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
  constexpr bool operator==(const Sprite&) const = default;
};

class SpriteRenderer : public Component {
 public:
  bool HasUpdate() const override { return false; }
  Sprite sprite;
  Color color;
};

}  // namespace mb
