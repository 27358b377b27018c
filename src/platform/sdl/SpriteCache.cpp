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
  const std::size_t h = std::hash<std::string>{}(name);
  return 0xFF000000u | static_cast<std::uint32_t>(h & 0x7F7F7Fu) | 0x404040u;
}
}  // namespace

SpriteCache::~SpriteCache() {
  for (auto& [key, entry] : entries_) {
    SDL_DestroyTexture(entry.texture);
  }
}

int SpriteCache::Quantise(int pixels) {
  // Powers of two: a picture that grows from nothing to full size passes through a handful.
  int size = 8;
  while (size < pixels) {
    size *= 2;
  }
  return size;
}

std::vector<std::uint32_t> SpriteCache::Placeholder(const std::string& name, int width, int height) {
  const std::uint32_t colour = PlaceholderColour(name);
  if (name.rfind("Scene/", 0) == 0) {  // scenery fills its box
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
  const float alpha = static_cast<float>(colour >> 24) / 255.0f;
  const float radius = 0.18f * static_cast<float>(std::min(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Distance outside the rounded rectangle, for a soft one-pixel edge.
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float dx = std::max({radius - px, px - (static_cast<float>(width) - radius), 0.0f});
      const float dy = std::max({radius - py, py - (static_cast<float>(height) - radius), 0.0f});
      const float outside = std::sqrt(dx * dx + dy * dy) - radius;
      const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f) * alpha;
      const auto a = static_cast<std::uint32_t>(cover * 255.0f + 0.5f);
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
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture) {
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    // Opaque pictures (the backdrop) are copied without blending, which the software renderer
    // does several times faster.
    const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  return texture;
}

namespace {
std::string KeyOf(const std::string& name, int w, int h) { return name + '@' + std::to_string(w) + 'x' + std::to_string(h); }
}  // namespace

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
    if (w * h > big.first * big.second) {
      big = {w, h};
    }
  }
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
  while ((entries_.size() >= kMaxEntries || bytes_ + bytes > kMaxBytes) && !ages_.empty()) {
    auto oldest = entries_.find(ages_.back());
    bytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture);
    entries_.erase(oldest);
    ages_.pop_back();
  }
  ages_.push_front(key);
  Entry& entry = entries_[key];
  entry.age = ages_.begin();
  entry.texture = Create(name, w, h);
  entry.bytes = bytes;
  bytes_ += bytes;
  return entry.texture;
}

}  // namespace mb
