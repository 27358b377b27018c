/*
 * Makes SDL textures for named pictures on demand and keeps them in two stores, one for flat
 * pictures and one for those baked with their turn, flip and tint. Both are keyed by text that
 * includes the size, and both drop the least recently used picture first when a count or byte
 * limit would be passed. A miss gets its pixels from the drawing code or a placeholder, and Upload
 * turns them into a texture, noting a large opaque middle where there is one. The cache owns the
 * textures it returns, and a later request may evict them.
 */
#include "platform/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#ifdef MARBLETON_HAS_ART
#include "platform/sdl/art/Art.h"
#endif
#ifdef MARBLETON_HAS_PACKED_ART
#include "platform/sdl/web/PackedArt.h"
#endif

namespace mb {

namespace {
std::uint32_t PlaceholderColour(const std::string& name) {
  static const std::pair<const char*, std::uint32_t> kKnown[] = {
      {"Block/0", 0xFF38C6F4}, {"Block/1", 0xFFF5B700}, {"Block/2", 0xFFFFDD33}, {"Block/3", 0xFFFFE066},
      {"Block/4", 0xFFE23B4E}, {"Block/5", 0xFFFF9A1F}, {"Block/6", 0xFF8E4FD6}, {"Board/Frame", 0xFF8B5A2B},
      {"Board/Floor", 0xFF6B4420}, {"Scene/Background", 0xFF5FA8E8}, {"Scene/Margin", 0xFF2E7BD6},
      {"UI/Panel", 0xEBFFF8EC}, {"UI/Plate/Local", 0xFFFF8A3D}, {"UI/Plate/Remote", 0xFF8E5BFF},
      {"UI/Button", 0xFFFFB547}, {"UI/Button/Hover", 0xFFFFC56B}, {"UI/Button/Pressed", 0xFFE89A2A},
      {"UI/Button/Disabled", 0x80FFB547}, {"Slot/Notch", 0xFFC88A4A}, {"Slot/NotchGlow", 0xFFFFD23F},
      {"Block/Selected", 0xB0FFFFFF}, {"Effect/PointToken", 0xFFFFD23F}, {"UI/LeadTrack", 0xFF6B4420},
      {"UI/LeadMarker", 0xFFFFD23F}, {"UI/Timer", 0xFFFFF8EC}, {"UI/TurnArrow", 0xFFFFD23F},
      {"UI/LevelBadge", 0xFF3A2A1A}};
  for (const auto& [known, colour] : kKnown) {
    if (name == known) {
      return colour;
    }
  }
  if (name.rfind("Character/Local", 0) == 0) {
    return 0xFFFF8A3D;
  }
  if (name.rfind("Character/Remote", 0) == 0) {
    return 0xFF8E5BFF;
  }
  // Unknown names get a muted colour from their hash. The masks hold each channel between 0x40 and
  // 0x7F, so a hash byte of 0x05 becomes 0x45.
  const std::size_t h = std::hash<std::string>{}(name);
  return 0xFF000000u | static_cast<std::uint32_t>(h & 0x7F7F7Fu) | 0x404040u;
}
}  // namespace

// Has to run while the renderer still exists, because SDL_DestroyRenderer frees the textures made
// with it.
SpriteCache::~SpriteCache() {
  for (auto& [key, entry] : entries_) {
    SDL_DestroyTexture(entry.texture);
  }
  for (auto& [key, entry] : baked_) {
    SDL_DestroyTexture(entry.texture);
  }
}

// Rounds up, so the result covers the request: 100 gives 128, 128 stays, and anything up to 8
// gives 8.
int SpriteCache::Quantise(int pixels) {
  // Powers of two: a picture that grows from nothing to full size passes through a handful.
  int size = 8;
  while (size < pixels) {
    size *= 2;
  }
  return size;
}

bool SpriteCache::Loose(const std::string& name) { return name == "Scene/Cloud"; }

bool SpriteCache::FillsOpaque(const std::string& name) { return name == "Scene/Margin" || name == "Scene/Background"; }

// Rounds to the nearest power of 1.06, up or down: 100 stays 100, while 103 becomes 106. Below 8 a
// step would be under half a pixel, so whole pixels are used there, with 1 as the least.
int SpriteCache::SizeStep(float pixels) {
  constexpr double kStep = 1.06;
  if (pixels < 8.0f) {
    return std::max(1, static_cast<int>(pixels + 0.5f));
  }
  const double steps = std::round(std::log(static_cast<double>(pixels)) / std::log(kStep));
  return static_cast<int>(std::lround(std::pow(kStep, steps)));
}

std::vector<std::uint32_t> SpriteCache::Placeholder(const std::string& name, int width, int height) {
  const std::uint32_t colour = PlaceholderColour(name);
  if (name.rfind("Scene/", 0) == 0) {  // scenery fills its box
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
  const float alpha = static_cast<float>(colour >> 24) / 255.0f;
  // The corner radius is 18 % of the shorter side: a 100 x 50 picture gets 9 pixels.
  const float radius = 0.18f * static_cast<float>(std::min(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Distance outside the rounded rectangle, for a soft one-pixel edge.
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float dx = std::max({radius - px, px - (static_cast<float>(width) - radius), 0.0f});
      const float dy = std::max({radius - py, py - (static_cast<float>(height) - radius), 0.0f});
      const float outside = std::sqrt(dx * dx + dy * dy) - radius;
      // A pixel centre right on the curve is half covered, one half a pixel inside is full, and
      // one half a pixel outside is clear.
      const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f) * alpha;
      const auto a = static_cast<std::uint32_t>(cover * 255.0f + 0.5f);
      // Clear pixels keep the colour and lose only their alpha, so filtering while scaling does
      // not pull black into the edge.
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          (a << 24) | (colour & 0x00FFFFFFu);
    }
  }
  return pixels;
}

SDL_Texture* SpriteCache::Create(const std::string& name, int width, int height) {
  std::vector<std::uint32_t> pixels;
#ifdef MARBLETON_HAS_ART
  art::Image image = art::DrawSprite(name, width, height);
  // Upload reads exactly width x height pixels, so a picture of another size cannot be used and
  // the placeholder can take its place.
  if (image.width == width && image.height == height && !image.pixels.empty()) {
    pixels = std::move(image.pixels);
  }
#endif
#ifdef MARBLETON_HAS_PACKED_ART
  pixels = PackedArt::Draw(name, width, height);
#endif
  if (pixels.empty()) {
    pixels = Placeholder(name, width, height);
  }
  return Upload(pixels, width, height);
}

namespace {
bool OpaqueRect(const std::vector<std::uint32_t>& pixels, int width, const SDL_Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::uint32_t* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = r.x; x < r.x + r.w; ++x) {
      if ((row[x] >> 24) != 0xFFu) {
        return false;
      }
    }
  }
  return true;
}

// Grown from the centre along its row and column to the first see-through pixel, then shrunk
// towards the centre until every pixel inside is opaque.
SDL_Rect FindOpaqueCore(const std::vector<std::uint32_t>& pixels, int width, int height) {
  const int cx = width / 2;
  const int cy = height / 2;
  auto opaque = [&](int x, int y) {
    return (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >> 24) == 0xFFu;
  };
  // Without an opaque centre there is nothing to grow from, and under 8 pixels a side no core is
  // sought. The empty rectangle means none was found.
  if (width < 8 || height < 8 || !opaque(cx, cy)) {
    return SDL_Rect{0, 0, 0, 0};
  }
  int x0 = cx, x1 = cx, y0 = cy, y1 = cy;
  while (x0 > 0 && opaque(x0 - 1, cy)) --x0;
  while (x1 < width - 1 && opaque(x1 + 1, cy)) ++x1;
  while (y0 > 0 && opaque(cx, y0 - 1)) --y0;
  while (y1 < height - 1 && opaque(cx, y1 + 1)) ++y1;
  // A rounded panel is opaque along its middle row and column right to the edges, but its corners
  // are not, so the first rectangle usually fails and has to shrink.
  for (int attempt = 0; attempt < 12; ++attempt) {
    const SDL_Rect r{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (OpaqueRect(pixels, width, r)) {
      return r;
    }
    // Each side moves an eighth of its distance to the centre, at least one pixel: with the centre
    // at 50, a left edge at 10 goes to 15, then 19. The steps can overshoot, so the result is
    // opaque but not necessarily the largest such rectangle.
    x0 += std::max(1, (cx - x0) / 8);
    x1 -= std::max(1, (x1 - cx) / 8);
    y0 += std::max(1, (cy - y0) / 8);
    y1 -= std::max(1, (y1 - cy) / 8);
    if (x0 > cx || x1 < cx || y0 > cy || y1 < cy) {
      break;
    }
  }
  return SDL_Rect{0, 0, 0, 0};
}
}  // namespace

// Null does not mean see-through: wholly opaque pictures have no core recorded either, nor do
// those whose core was too small to keep.
const SDL_Rect* SpriteCache::OpaqueCore(SDL_Texture* texture) const {
  auto it = cores_.find(texture);
  return it == cores_.end() ? nullptr : &it->second;
}

// Expects ARGB8888 pixels in rows without padding, and may convert them in place, so the caller's
// buffer can hold another format afterwards.
SDL_Texture* SpriteCache::Upload(std::vector<std::uint32_t>& pixels, int width, int height) {
  // Opaque pictures (the backdrop) are copied without blending, which the software renderer
  // does several times faster, and kept in the window's own pixel format when it has four
  // bytes a pixel, so that copying them is a plain copy of rows rather than a conversion.
  const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Window* window = opaque ? SDL_RenderGetWindow(renderer_) : nullptr) {
    const Uint32 own = SDL_GetWindowPixelFormat(window);
    // Four bytes a pixel are required because the conversion below reuses the same buffer and row
    // length.
    if (own != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(own) == 4 && !SDL_ISPIXELFORMAT_FOURCC(own)) {
      format = own;
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
  // The window's format is only a preference; a renderer that refuses it gets ARGB8888 instead.
  if (!texture && format != SDL_PIXELFORMAT_ARGB8888) {
    format = SDL_PIXELFORMAT_ARGB8888;
    texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
  }
  if (texture) {
    if (format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4, format, pixels.data(), width * 4);
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Only opaque pictures can have been converted above, so the search here still finds alpha in
    // the top byte.
    if (!opaque) {
      const SDL_Rect core = FindOpaqueCore(pixels, width, height);
      // A core is kept from a quarter of the area up: in a 100 x 100 picture 50 x 50 is enough, 49
      // x 50 is not.
      if (core.w * core.h * 4 >= width * height) {
        cores_[texture] = core;
      }
    }
  }
  return texture;
}

bool SpriteCache::Round(const std::string& name) {
#ifdef MARBLETON_HAS_ART
  return art::IsRound(name);
#else
  (void)name;
  return false;
#endif
}

bool SpriteCache::Bakeable(const std::string& name) {
#ifdef MARBLETON_HAS_ART
  return art::HasSprite(name);
#else
  (void)name;
  return false;
#endif
}

namespace {
std::string KeyOf(const std::string& name, int w, int h) { return name + '@' + std::to_string(w) + 'x' + std::to_string(h); }
}  // namespace

// Returns null until the same look has been asked for kShowingsToBake times, so a passing angle
// costs no bake. Null tells the caller to draw the picture another way.
SDL_Texture* SpriteCache::GetBaked(const std::string& name, int width, int height, const Look& look, bool allowNew) {
  if (width <= 0 || height <= 0 || !Bakeable(name)) {
    return nullptr;
  }
  // The key holds everything that changes the pixels; anything new in the look has to be added, or
  // different pictures would share a texture.
  const std::string key = KeyOf(name, width, height) + '~' + std::to_string(look.degrees) + (look.flip ? "f~" : "~") +
                          std::to_string(look.tint);
  if (auto it = baked_.find(key); it != baked_.end()) {
    // Splicing moves the key to the front without invalidating the list position stored in the
    // entry.
    bakedAges_.splice(bakedAges_.begin(), bakedAges_, it->second.age);
    return it->second.texture;
  }
  // Starting all counts afresh bounds the map; looks that were close to baking have to be counted
  // again.
  if (showings_.size() >= kMaxShowingsKept && !showings_.contains(key)) {
    showings_.clear();
  }
  int& shown = showings_[key];
  // The count stops at the threshold, so a look that reached it while new bakes were not allowed
  // is baked at the first request that allows one.
  shown = std::min(shown + 1, kShowingsToBake);
  if (!allowNew || shown < kShowingsToBake) {
    return nullptr;
  }
  // Once baked the count is no longer needed, and a picture evicted later has to earn its bake
  // again.
  showings_.erase(key);
#ifdef MARBLETON_HAS_ART
  art::Image image = art::DrawTurnedSprite(name, width, height, look.degrees, look.flip);
  if (image.pixels.empty()) {
    return nullptr;
  }
  // The same product of straight colour and tint that SDL's colour and alpha modulation makes.
  if (look.tint != ~0u) {
    const std::uint32_t mod[4] = {look.tint & 0xFFu, (look.tint >> 8) & 0xFFu, (look.tint >> 16) & 0xFFu, look.tint >> 24};
    for (std::uint32_t& p : image.pixels) {
      std::uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        const std::uint32_t v = (p >> (8 * c)) & 0xFFu;
        // Each channel is scaled by the tint byte in the same position, rounding down: 200 with
        // 128 gives 100.
        out |= (v * mod[c] / 255u) << (8 * c);
      }
      p = out;
    }
  }
  // Counted from the drawn image, whose size can differ from the one requested once it is turned.
  const std::size_t bytes = image.pixels.size() * 4u;
  ++bakesMade_;
  return Keep(baked_, bakedAges_, bakedBytes_, kMaxBaked, kMaxBakedBytes, key,
              Upload(image.pixels, image.width, image.height), bytes);
#else
  (void)bakedBytes_;  // without the drawing code there is nothing to bake; the renderer turns the flat picture
  return nullptr;
#endif
}

// Makes room, then adds the key as the newest. The key must not be in the store yet, or the age
// list would hold it twice. With a limit of 100 bytes and 90 in use, adding 30 evicts the oldest
// until at most 70 remain. A picture larger than the whole limit empties the store and is still
// kept.
SDL_Texture* SpriteCache::Keep(std::unordered_map<std::string, Entry>& entries, std::list<std::string>& ages,
                               std::size_t& total, std::size_t maxEntries, std::size_t maxBytes, const std::string& key,
                               SDL_Texture* texture, std::size_t bytes) {
  while ((entries.size() >= maxEntries || total + bytes > maxBytes) && !ages.empty()) {
    auto oldest = entries.find(ages.back());
    total -= oldest->second.bytes;
    // The core goes with its texture, since a later texture may be given the same address and
    // would inherit a wrong one.
    cores_.erase(oldest->second.texture);
    Retire(retire_, oldest->second.texture);
    entries.erase(oldest);
    ages.pop_back();
  }
  ages.push_front(key);
  Entry& entry = entries[key];
  entry.age = ages.begin();
  entry.texture = texture;
  entry.bytes = bytes;
  total += bytes;
  return texture;
}

SDL_Texture* SpriteCache::Find(const std::string& name, int width, int height) {
  auto it = entries_.find(KeyOf(name, width, height));
  if (it == entries_.end()) {
    return nullptr;
  }
  ages_.splice(ages_.begin(), ages_, it->second.age);
  return it->second.texture;
}

SDL_Texture* SpriteCache::Get(const std::string& name, int width, int height, bool exact) {
  if (name.empty() || width <= 0 || height <= 0) {
    return nullptr;
  }
  int w = width;
  int h = height;
  if (!exact) {
    // A large exact picture serves smaller requests too: with 200 x 300 kept, a request for 90 x
    // 120 returns it instead of making 128 x 128. The remembered size outlives eviction, so Find
    // can still miss, and the rounded size is used then.
    auto big = largest_.find(name);
    if (big != largest_.end() && big->second.first >= width && big->second.second >= height) {
      if (SDL_Texture* texture = Find(name, big->second.first, big->second.second)) {
        return texture;
      }
    }
    w = Quantise(width);
    h = Quantise(height);
  }
  const std::string key = KeyOf(name, w, h);
  if (auto it = entries_.find(key); it != entries_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.texture;
  }
  if (exact) {
    auto& big = largest_[name];
    // Largest means by area, so 300 x 100 replaces 150 x 150. A new name starts at 0 x 0 and takes
    // its first size.
    if (w * h > big.first * big.second) {
      big = {w, h};
    }
  }
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
  // Evict before drawing, so that the new texture never counts against itself.
  Keep(entries_, ages_, bytes_, kMaxEntries, kMaxBytes, key, nullptr, bytes);
  // Fills the entry that Keep just added with a null texture; its bytes are already counted.
  return entries_[key].texture = Create(name, w, h);
}

}  // namespace mb
