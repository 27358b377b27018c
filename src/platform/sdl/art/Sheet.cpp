// PNG output, the contact sheet and the on-screen sizes, for the art tool and the timing.

#include "platform/sdl/art/Sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace mb::art {

namespace {

// Draws sprites and puts them together into finished pictures, a contact sheet or a still of the
// match screen, and writes pictures as PNG. Sprites come in with straight alpha; ToSurface turns
// them into cairo's premultiplied pixels for painting or saving, and FromSurface copies a painted
// surface back as it is. That copy fits only opaque pictures, so both composers must first cover
// the whole surface. Proportions come from one table of name prefixes, which ScreenSize scales to
// the screen's width.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

struct SizeRule {
  std::string_view prefix;
  int width, height;  // at 1080 wide
};

// Sizes on the 1080 x 1920 layout; the first matching prefix wins.
constexpr SizeRule kSizes[] = {
    {"Block/", 160, 160},          {"Slot/", 96, 96},           {"Board/Frame", 900, 900},
    {"Board/Floor", 960, 160},     {"Scene/Background", 1080, 1920}, {"Scene/Margin", 64, 1920},
    {"Scene/Cloud", 360, 180},     {"Scene/Waterfall", 70, 612}, {"UI/Panel", 900, 640},      {"UI/Button", 360, 128},
    {"UI/Plate/", 480, 240},       {"UI/LevelBadge", 96, 96},   {"UI/LeadTrack", 560, 64},
    {"UI/LeadMarker", 88, 88},     {"UI/TurnArrow", 96, 96},    {"UI/Timer", 140, 140},
    {"UI/Bubble", 320, 160},       {"Character/", 240, 320},    {"Banner/", 1000, 200},
    {"Effect/", 96, 96},           {"App/Icon", 256, 256},
};

// The caller must destroy the returned surface. If cairo can't make one, its error surface comes
// back unfilled, so the status can still be read from it.
cairo_surface_t* ToSurface(const Image& image) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      const std::uint32_t a = p >> 24;
      // Scales a channel by alpha; adding 127 rounds to the nearest value. 201 at alpha 128 gives
      // (25728 + 127) / 255 = 101, where plain division would cut it to 100.
      auto channel = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
      row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

void Checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  // The clip trims the last tiles when the box isn't a multiple of 12; save and restore keep it
  // from cutting off later drawing.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  const double tile = 12;
  for (int j = 0; j * tile < h; ++j) {
    for (int i = 0; i * tile < w; ++i) {
      const double shade = (i + j) % 2 == 0 ? 0.84 : 0.94;
      cairo_set_source_rgb(cr, shade, shade, shade);
      cairo_rectangle(cr, x + i * tile, y + j * tile, tile, tile);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace

// Both sides scale by the width alone, so a sprite keeps its proportions apart from rounding:
// Scene/Cloud, 360 x 180 in the table, is 180 x 90 at 540. A side taken from the table never
// rounds down to 0.
Size ScreenSize(std::string_view name, int screenWidth) {
  for (const SizeRule& rule : kSizes) {
    if (StartsWith(name, rule.prefix)) {
      auto scaled = [&](int v) { return std::max(1, static_cast<int>(std::lround(v * screenWidth / 1080.0))); };
      return {scaled(rule.width), scaled(rule.height)};
    }
  }
  return {screenWidth / 10, screenWidth / 10};
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  if (image.width <= 0 || image.height <= 0) {
    *error = "nothing to write (empty image)";
    return false;
  }
  cairo_surface_t* surface = ToSurface(image);
  cairo_status_t status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) *error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
  return status == CAIRO_STATUS_SUCCESS;
}

namespace {

// Cairo may still hold drawing back, so the surface is flushed before its pixels are read. The
// surface stays the caller's to destroy.
Image FromSurface(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  Image image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < image.height; ++row) {
    std::copy_n(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride), image.width,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * image.width);
  }
  return image;
}

struct Placement {
  std::string name;
  double x, y, w, h;  // on the 1080 x 1920 layout, top-left origin
};

// The order is the stacking order, as Mockup paints from first to last: the background must lead,
// and the blocks must follow the frame they lie on.
std::vector<Placement> MockupScene() {
  std::vector<Placement> scene = {
      {"Scene/Background", 0, 0, 1080, 1920},
      {"Scene/Cloud", 620, 470, 300, 150},
      {"Scene/Cloud", 60, 520, 220, 110},
      {"UI/Plate/Local", 30, 40, 440, 220},
      {"UI/Plate/Remote", 610, 40, 440, 220},
      {"UI/LevelBadge", 50, 150, 90, 90},
      {"UI/LevelBadge", 630, 150, 90, 90},
      {"UI/Timer", 470, 80, 140, 140},
      {"UI/TurnArrow", 490, 230, 100, 100},
      {"Character/Local/kurbeln/1", 10, 270, 240, 320},
      {"Character/Remote/leerlauf/0", 830, 270, 240, 320},
      {"UI/LeadTrack", 250, 400, 580, 66},
      {"UI/LeadMarker", 470, 390, 88, 88},
      {"Board/Floor", 60, 1480, 960, 160},
      {"Board/Frame", 90, 620, 900, 900},
  };
  // The frame is 5.6 cells wide: five cells and a border of 0.3 on either side. With 900 pixels a
  // cell is about 160.7, so the first block starts near 138, 668.
  const double cell = 900 / 5.6, x0 = 90 + 0.3 * cell, y0 = 620 + 0.3 * cell;
  const int board[5][5] = {{0, 1, 2, 3, 4}, {5, 6, 0, 1, 2}, {3, 3, 3, 4, 5}, {6, 0, 1, 2, 3}, {4, 5, 6, 6, 1}};
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      scene.push_back({"Block/" + std::to_string(board[row][col]), x0 + col * cell, y0 + row * cell, cell, cell});
    }
  }
  scene.push_back({"Block/Selected", x0 + 2 * cell, y0 + 2 * cell, cell, cell});
  for (int col = 0; col < 5; ++col) {
    scene.push_back({col == 2 ? "Slot/NotchGlow" : "Slot/Notch", x0 + col * cell + cell / 2 - 36, 560, 72, 72});
  }
  scene.push_back({"Block/2", x0 + 2 * cell + 10, 470, cell - 20, cell - 20});
  scene.push_back({"Effect/Charge", x0, y0 + 2 * cell, cell, cell});
  scene.push_back({"Effect/Burst", x0 + 3 * cell, y0 + 2 * cell, cell, cell});
  scene.push_back({"Banner/Run", 40, 1020, 1000, 200});
  scene.push_back({"Effect/PointToken", 300, 300, 72, 72});
  scene.push_back({"UI/Button", 690, 1760, 360, 128});
  scene.push_back({"UI/Button/Disabled", 30, 1760, 300, 128});
  scene.push_back({"UI/Bubble", 40, 560, 260, 120});
  return scene;
}

}  // namespace

// Works in two passes, as the surface can't be made before its size is known: the first lays the
// names out in rows, the second draws them. With no match the image comes back empty, which a
// caller must check for.
Image ContactSheet(int rowHeight, std::string_view prefix) {
  const int maxWidth = 2400, label = 18, gap = 10;
  int sheetWidth = 0;
  struct Placed {
    std::string name;
    int x, y, w, h;
  };
  std::vector<Placed> placed;
  int x = gap, y = gap;
  for (const std::string& name : SpriteNames()) {
    if (!StartsWith(name, prefix)) continue;
    const Size screen = ScreenSize(name, 1080);
    const double aspect = static_cast<double>(screen.width) / screen.height;
    // Very tall sprites get two row heights: Scene/Margin, 64 / 1920 = 0.03, and Scene/Waterfall,
    // 70 / 612 = 0.11, fall below the limit.
    const int h = aspect < 0.2 ? rowHeight * 2 : rowHeight;
    // With rows of 180, Scene/Margin is 360 high and only 12 wide; its box still takes 120, which
    // leaves room for the name.
    const int w = std::max(120, static_cast<int>(std::lround(h * aspect)));
    if (x + w + gap > maxWidth) {
      x = gap;
      y += rowHeight + label + gap;
    }
    placed.push_back({name, x, y, w, h});
    x += w + gap;
    sheetWidth = std::max(sheetWidth, x);
  }
  if (placed.empty()) return {};
  // Two row heights are kept below the last row's top, so a double-height sprite there still fits.
  const int height = y + 2 * rowHeight + label + gap;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetWidth, height);
  cairo_t* cr = cairo_create(surface);
  // White under everything makes the sheet opaque, as FromSurface needs.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  for (const Placed& p : placed) {
    const Size screen = ScreenSize(p.name, 1080);
    const double aspect = static_cast<double>(screen.width) / screen.height;
    const int drawW = std::min(p.w, static_cast<int>(std::lround(p.h * aspect)));
    Checkerboard(cr, p.x, p.y, p.w, p.h);
    cairo_surface_t* sprite = ToSurface(DrawSprite(p.name, drawW, p.h));
    cairo_set_source_surface(cr, sprite, p.x + (p.w - drawW) / 2, p.y);
    cairo_paint(cr);
    cairo_surface_destroy(sprite);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_move_to(cr, p.x, p.y + p.h + 13);
    cairo_show_text(cr, p.name.c_str());
  }
  cairo_destroy(cr);
  Image image = FromSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

// The height follows from the width at the layout's 1080 x 1920, so 540 gives 960. Each sprite is
// drawn afresh at its scaled size, not shrunk from a larger picture.
Image Mockup(int width) {
  const double scale = width / 1080.0;
  const int height = static_cast<int>(std::lround(1920 * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  for (const Placement& p : MockupScene()) {
    const int w = static_cast<int>(std::lround(p.w * scale)), h = static_cast<int>(std::lround(p.h * scale));
    cairo_surface_t* sprite = ToSurface(DrawSprite(p.name, w, h));
    // Whole-pixel positions let a sprite land pixel on pixel; a fractional offset would make cairo
    // resample and blur it.
    cairo_set_source_surface(cr, sprite, std::round(p.x * scale), std::round(p.y * scale));
    cairo_paint(cr);
    cairo_surface_destroy(sprite);
  }
  cairo_destroy(cr);
  Image image = FromSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

Image Greyscale(const Image& image) {
  Image grey = image;
  for (std::uint32_t& p : grey.pixels) {
    // The weights add up to 1, so white stays 255; pure red comes out as 76.
    const double luma = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
    const std::uint32_t l = static_cast<std::uint32_t>(std::lround(luma));
    p = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
  }
  return grey;
}

}  // namespace mb::art
