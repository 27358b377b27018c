/*
 * Draw fetches a decoded picture from Load, picks its size inside the requested box, resizes it
 * and copies it into a box-sized array that starts out fully transparent. Load keeps its pictures
 * in a static map for the rest of the run, so asking for another size costs a resize but no file
 * read.
 */
#include "platform/sdl/web/PackedArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

// The image readers are single-file libraries; this is the one place they are compiled.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_FAILURE_STRINGS
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace mb::PackedArt {
namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

// Each file is read once; the decoded picture is kept for the next size asked of it.
const Picture* Load(const std::string& name) {
  static std::map<std::string, std::unique_ptr<Picture>> pictures;
  auto it = pictures.find(name);
  if (it != pictures.end()) {
    return it->second.get();
  }
  std::unique_ptr<Picture> picture;
  const std::string file = std::string(kFolder) + "/" + name + ".png";
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 asks for RGBA whatever channels the file has, which the 4 bytes per pixel below
  // rely on.
  if (unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4)) {
    picture = std::make_unique<Picture>();
    picture->width = w;
    picture->height = h;
    picture->rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(data);
  }
  // A failed read is stored as null, so a missing picture is not looked for again.
  return pictures.emplace(name, std::move(picture)).first->second.get();
}

// Searching backwards from position 0 can match at the start and nowhere else.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// Names are compared by their beginning, so "UI/Button" also covers longer names that start that
// way, and "Banner/" covers everything under it.
bool FillsBox(const std::string& name) {
  static const char* const kFilling[] = {"Scene/Background", "Scene/Margin", "Board/Floor", "UI/Panel", "UI/Button",
                                         "UI/Plate",         "UI/LeadTrack", "UI/Bubble",   "Banner/"};
  return std::any_of(std::begin(kFilling), std::end(kFilling), [&](const char* p) { return StartsWith(name, p); });
}

std::vector<std::uint32_t> Draw(const std::string& name, int width, int height) {
  const Picture* picture = width > 0 && height > 0 ? Load(name) : nullptr;
  if (!picture) {
    return {};
  }
  // The part of the box the picture covers.
  int w = width;
  int h = height;
  if (!FillsBox(name)) {
    // The smaller ratio makes both sides fit: a 200x100 picture in a 100x100 box has ratios 0.5
    // and 1, and becomes 100x50. The clamp keeps very thin pictures at least one pixel wide and
    // stops rounding from passing the box, which the copy below depends on.
    const double scale = std::min(static_cast<double>(width) / picture->width, static_cast<double>(height) / picture->height);
    w = std::clamp(static_cast<int>(std::lround(picture->width * scale)), 1, width);
    h = std::clamp(static_cast<int>(std::lround(picture->height * scale)), 1, height);
  }
  std::vector<unsigned char> scaled(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  // Strides of 0 mean tightly packed rows. Naming channel 3 as alpha weights the colours by it, so
  // transparent pixels do not bleed into the edges.
  stbir_resize_uint8_srgb(picture->rgba.data(), picture->width, picture->height, 0, scaled.data(), w, h, 0, 4, 3, 0);
  const int left = (width - w) / 2;
  // A 50-pixel-high picture in a 100-pixel box starts at row 25, or at row 50 for a character.
  const int top = StartsWith(name, "Character/") ? height - h : (height - h) / 2;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
  for (int y = 0; y < h; ++y) {
    const unsigned char* from = scaled.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4u;
    std::uint32_t* to = pixels.data() + static_cast<std::size_t>(y + top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(left);
    for (int x = 0; x < w; ++x, from += 4) {
      // Reorders RGBA bytes into one ARGB value: 0x11, 0x22, 0x33, 0xFF becomes 0xFF112233.
      to[x] = (std::uint32_t{from[3]} << 24) | (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | from[2];
    }
  }
  return pixels;
}

}  // namespace mb::PackedArt
