/*
 * Fits the game screen into a drawable with one scale and two margins, which both conversions
 * share.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>

namespace mb {

Letterbox::Letterbox(float width, float height) : drawableWidth(width), drawableHeight(height) {
  // The floor keeps a zero-sized drawable from making ToGame divide by zero.
  scale = std::max(1e-6f, std::min(width / kGameWidth, height / kGameHeight));
  offsetX = (width - kGameWidth * scale) * 0.5f;
  offsetY = (height - kGameHeight * scale) * 0.5f;
}

Vector2 Letterbox::ToDrawable(Vector2 game) const {
  return {offsetX + game.x * scale, offsetY + (kGameHeight - game.y) * scale};
}

Vector2 Letterbox::ToGame(Vector2 drawable) const {
  return {(drawable.x - offsetX) / scale, kGameHeight - (drawable.y - offsetY) / scale};
}

}  // namespace mb
