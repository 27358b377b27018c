// Name dispatch and rasterising: the catalogue is built once, pictures are drawn on demand.

#include "platform/sdl/art/Art.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/sdl/art/Catalogue.h"

namespace mb::art {

namespace {

// Cairo refuses image surfaces beyond this side length.
constexpr int kMaxSide = 32767;

// The order here is the order SpriteNames reports, and for a name added twice the index keeps the
// first.
SpriteList BuildCatalogue() {
  SpriteList list;
  AddBlockSprites(list);
  AddBoardSprites(list);
  AddScenerySprites(list);
  AddCharacterSprites(list);
  AddPanelSprites(list);
  AddBannerSprites(list);
  AddEffectSprites(list);
  AddIconSprites(list);
  return list;
}

// The transparent comparator lets a string_view be looked up without building a string. The stored
// pointers stay valid because the catalogue is a static that does not change once built.
const std::map<std::string, const Sprite*, std::less<>>& Index() {
  static const std::map<std::string, const Sprite*, std::less<>> index = [] {
    std::map<std::string, const Sprite*, std::less<>> map;
    for (const Sprite& s : Catalogue()) map.emplace(s.name, &s);
    return map;
  }();
  return index;
}

// Maps the sprite's design box onto the pixel box, keeping its proportions and centring it.
void FitDesignBox(cairo_t* cr, const Sprite& sprite, int width, int height, double* w, double* h) {
  *w = width;
  *h = height;
  // A sprite without a design size gets no transform: it draws in pixels and receives the whole
  // box as w and h.
  if (sprite.designWidth <= 0 || sprite.designHeight <= 0) return;
  // The smaller ratio wins, so the whole design fits. A 100 x 100 design in a 200 x 150 box is
  // scaled by 1.5 and moved 25 pixels right. The move precedes the scale because its offsets are
  // in pixels.
  const double scale = std::min(width / sprite.designWidth, height / sprite.designHeight);
  cairo_translate(cr, (width - sprite.designWidth * scale) / 2, (height - sprite.designHeight * scale) / 2);
  cairo_scale(cr, scale, scale);
  *w = sprite.designWidth;
  *h = sprite.designHeight;
}

// Cairo keeps premultiplied alpha; the client wants it straight.
Image ToStraightAlpha(cairo_surface_t* surface) {
  // Cairo may still hold pending drawing, so it is flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  Image image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::size_t i = 0;
  for (int y = 0; y < image.height; ++y) {
    // The stride is in bytes and may include padding, so each row is found from it rather than
    // from the width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x, ++i) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      // Fully opaque pixels are the same in both forms, and fully clear ones would divide by zero
      // below.
      if (a == 0 || a == 255) {
        image.pixels[i] = a == 0 ? 0u : p;
        continue;
      }
      // Divides the alpha back out, rounding to nearest: at alpha 128 a stored 64 gives (64 * 255
      // + 64) / 128 = 128. The cap at 255 keeps an overshoot from spilling into the next channel.
      auto channel = [&](int shift) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
      };
      image.pixels[i] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  return image;
}

}  // namespace

const SpriteList& Catalogue() {
  static const SpriteList list = BuildCatalogue();
  return list;
}

const Sprite* FindSprite(std::string_view name) {
  const auto& index = Index();
  const auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

bool HasSprite(std::string_view name) { return FindSprite(name) != nullptr; }

bool IsRound(std::string_view name) {
  const Sprite* sprite = FindSprite(name);
  return sprite != nullptr && sprite->round;
}

std::vector<std::string> SpriteNames() {
  std::vector<std::string> names;
  for (const Sprite& s : Catalogue()) names.push_back(s.name);
  return names;
}

Image DrawSprite(std::string_view name, int width, int height) { return DrawTurnedSprite(name, width, height, 0.0, false); }

// The box is the sum of both sides' projections; absolute values make it the same in every
// quadrant. A 100 x 100 picture at 45 degrees needs 141.4, so 142 each way. Mirroring does not
// affect it.
void TurnedSize(int width, int height, double degrees, int& turnedWidth, int& turnedHeight) {
  const double a = degrees * M_PI / 180.0, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  // Rounded inwards by a hair so that a quarter turn of a w x h box is exactly h x w.
  turnedWidth = static_cast<int>(std::ceil(width * c + height * s - 1e-6));
  turnedHeight = static_cast<int>(std::ceil(width * s + height * c - 1e-6));
}

Image DrawTurnedSprite(std::string_view name, int width, int height, double degrees, bool flip) {
  const Sprite* sprite = FindSprite(name);
  if (sprite == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
  int boxW = width, boxH = height;
  const bool turned = degrees != 0.0 || flip;
  if (turned) TurnedSize(width, height, degrees, boxW, boxH);
  // The turned box can pass the limit although the picture does not: 30000 x 30000 at 45 degrees
  // needs 42427.
  if (boxW > kMaxSide || boxH > kMaxSide) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, boxW, boxH);
  // Cairo reports failure through the surface's status instead of returning null, and even a
  // failed surface has to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_t* cr = cairo_create(surface);
  // Cairo applies these to the drawing last call first: the picture's centre goes to the origin,
  // is mirrored, is turned, then moves to the box's centre. Swapping the mirror and the turn would
  // reverse the direction of the turn.
  if (turned) {
    cairo_translate(cr, boxW / 2.0, boxH / 2.0);
    cairo_rotate(cr, degrees * M_PI / 180.0);
    if (flip) cairo_scale(cr, -1, 1);
    cairo_translate(cr, -width / 2.0, -height / 2.0);
  }
  double w, h;
  // Fits to the unturned size, so turning does not change the picture's scale.
  FitDesignBox(cr, *sprite, width, height, &w, &h);
  sprite->draw(cr, w, h);
  // A cairo context keeps its first error, so one check after drawing covers every call; it has to
  // be read before the context is destroyed.
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  Image image = ok ? ToStraightAlpha(surface) : Image{};
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace mb::art
