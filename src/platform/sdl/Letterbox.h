#pragma once
// The portrait game screen (1080 x 1920 pixels, origin bottom-left) fitted into a drawable of
// any size: scaled uniformly, centred, with margins on the long sides. Converts both ways, so a
// press maps back to exactly the game pixel that was drawn there.

#include "engine/Math.h"

namespace mb {

struct Letterbox {
  static constexpr float kGameWidth = 1080.0f;
  static constexpr float kGameHeight = 1920.0f;

  Letterbox() = default;
  Letterbox(float drawableWidth, float drawableHeight);

  // Game pixel (bottom-left origin) to drawable pixel (top-left origin), and back.
  Vector2 ToDrawable(Vector2 game) const;
  Vector2 ToGame(Vector2 drawable) const;

  float drawableWidth = kGameWidth;
  float drawableHeight = kGameHeight;
  float scale = 1.0f;    // drawable pixels per game pixel
  float offsetX = 0.0f;  // left margin, drawable pixels
  float offsetY = 0.0f;  // top margin, drawable pixels
};

}  // namespace mb
