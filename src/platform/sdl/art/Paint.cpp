// Palette arithmetic, shape paths and the shadow blur shared by every sprite.

#include "platform/sdl/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mb::art {

Colour Hex(std::uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Alpha is blended like the other channels. t is not clamped, so values outside 0..1 overshoot the
// two colours.
Colour Mix(Colour from, Colour to, double t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// The white takes over c's alpha, so only the hue changes and a see-through colour stays as
// see-through as it was.
Colour Lighter(Colour c, double amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Colour Darker(Colour c, double amount) { return Mix(c, {0, 0, 0, c.a}, amount); }
Colour WithAlpha(Colour c, double alpha) { return {c.r, c.g, c.b, alpha}; }

void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void AddStop(cairo_pattern_t* pattern, double offset, Colour c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

namespace {

// Takes over the caller's reference to the pattern. The context holds its own after
// cairo_set_source, so the one from creation is released here.
void SetStops(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<Colour> stops) {
  // The divisor puts the first stop at 0 and the last at 1; four colours land at 0, 1/3, 2/3 and
  // 1. A single colour divides by 1 instead of 0.
  const double last = stops.size() > 1 ? static_cast<double>(stops.size() - 1) : 1.0;
  double i = 0;
  for (const Colour& c : stops) AddStop(pattern, i++ / last, c);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

}  // namespace

void LinearSource(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Colour> stops) {
  SetStops(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void RadialSource(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Colour> stops) {
  SetStops(cr, cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), stops);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // The radius is held between 0 and half the shorter side, so callers may pass a radius reduced
  // by an inset even when that goes below zero. A 10 x 4 box asked for radius 9 gets 2.
  const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  // Starting a new subpath keeps cairo_arc from drawing a line from the previous point, so several
  // circles can share one path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    // Tips and notches alternate in steps of half a tip's spacing, 36 degrees for five points,
    // starting straight up at -90.
    const double angle = -M_PI / 2 + i * M_PI / points;
    const double r = i % 2 == 0 ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
}

void FillOutlined(cairo_t* cr, Colour outline, double width) {
  cairo_pattern_t* fill = cairo_pattern_reference(cairo_get_source(cr));
  cairo_save(cr);
  SetColour(cr, outline);
  // A stroke lies half on each side of the edge, so twice the width is drawn and the fill then
  // covers the inner half. A translucent fill lets that inner half show through.
  cairo_set_line_width(cr, 2 * width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_restore(cr);
  cairo_set_source(cr, fill);
  cairo_pattern_destroy(fill);
  cairo_fill(cr);
}

// Measures the user vector (1, 0) in pixels, which also holds under rotation. It stands for both
// axes only while the scale is uniform.
double DeviceScale(cairo_t* cr) {
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

// A xorshift step; a state of zero would stay zero, and the constructor's + 1 keeps seed 0 away
// from it. The upper 24 bits divided by 2^24 stay below 1.
double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return (state_ >> 8) / 16777216.0;
}

// Each call advances the state once, so adding or reordering calls changes the values of all later
// ones.
double Noise::Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

namespace {

// One pass of a running-sum box blur along rows (step 1) or columns (step = stride).
void BoxPass(std::vector<float>& line, std::vector<float>& out, int radius) {
  const int n = static_cast<int>(line.size());
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  float sum = 0;
  // The window starts centred on element 0, and indices past either end repeat the end value. With
  // {0, 9, 0} and radius 1 the sum is 0 + 0 + 9, giving 3. Input and output must be separate,
  // because old values are still subtracted after their place has been written.
  for (int i = -radius; i <= radius; ++i) sum += line[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
  for (int i = 0; i < n; ++i) {
    out[static_cast<std::size_t>(i)] = sum * scale;
    sum += line[static_cast<std::size_t>(std::min(i + radius + 1, n - 1))];
    sum -= line[static_cast<std::size_t>(std::max(i - radius, 0))];
  }
}

// Three box passes each way approximate a Gaussian of the given radius closely enough for shadows.
void BlurA8(cairo_surface_t* surface, double radius) {
  // A radius under 0.85 pixels rounds to 0 and leaves the mask sharp.
  const int r = static_cast<int>(std::lround(radius / 1.7));
  if (r < 1) return;
  // Cairo must finish pending drawing before the bytes are touched directly, and be told of the
  // change afterwards by cairo_surface_mark_dirty.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<float> line, out;
  // `at` returns a reference to one byte of a line, so the same code serves rows and columns.
  // After each pass the swap puts the newest result back in `line`.
  auto blurLines = [&](int count, int length, auto at) {
    line.resize(static_cast<std::size_t>(length));
    out.resize(static_cast<std::size_t>(length));
    for (int l = 0; l < count; ++l) {
      for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(l, i);
      for (int pass = 0; pass < 3; ++pass) {
        BoxPass(line, out, r);
        line.swap(out);
      }
      for (int i = 0; i < length; ++i) at(l, i) = static_cast<unsigned char>(std::lround(line[static_cast<std::size_t>(i)]));
    }
  };
  blurLines(h, w, [&](int y, int x) -> unsigned char& { return data[y * stride + x]; });
  blurLines(w, h, [&](int x, int y) -> unsigned char& { return data[y * stride + x]; });
  cairo_surface_mark_dirty(surface);
}

struct DeviceBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// The device-pixel box covering the shape, widened by `pad` pixels, clipped to the target.
DeviceBox ShapeBox(cairo_t* cr, const PathFn& shape, double pad) {
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  double x0, y0, x1, y1;
  // The path is already stored in device space, so under the identity matrix its extents come out
  // in pixels. Any path the caller had begun is lost here, so shadows must be drawn before the
  // path that follows them.
  cairo_identity_matrix(cr);
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  cairo_restore(cr);
  cairo_surface_t* target = cairo_get_target(cr);
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  DeviceBox box;
  box.x = std::max(0, static_cast<int>(std::floor(x0 - pad)));
  box.y = std::max(0, static_cast<int>(std::floor(y0 - pad)));
  // The size can be zero or negative when the shape lies off the target, which callers check
  // before making a mask.
  box.w = std::min(tw, static_cast<int>(std::ceil(x1 + pad))) - box.x;
  box.h = std::min(th, static_cast<int>(std::ceil(y1 + pad))) - box.y;
  return box;
}

// Renders the shape into an alpha mask aligned with `box`, in the same user space as cr.
cairo_surface_t* ShapeMask(cairo_t* cr, const PathFn& shape, const DeviceBox& box, double dxDev, double dyDev,
                           bool inverted) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.w, box.h);
  cairo_t* mc = cairo_create(mask);
  if (inverted) {
    cairo_set_source_rgba(mc, 0, 0, 0, 1);
    cairo_paint(mc);
    cairo_set_operator(mc, CAIRO_OPERATOR_CLEAR);
  }
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // The translation is set before the context's matrix is applied, so it acts last and in pixels:
  // the shape lands relative to the box's corner, moved by the shadow's offset.
  cairo_translate(mc, -box.x + dxDev, -box.y + dyDev);
  cairo_transform(mc, &ctm);
  shape(mc);
  cairo_fill(mc);
  cairo_destroy(mc);
  return mask;
}

void PaintMask(cairo_t* cr, cairo_surface_t* mask, const DeviceBox& box, Colour c) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  SetColour(cr, c);
  cairo_mask_surface(cr, mask, box.x, box.y);
  cairo_restore(cr);
}

void DeviceOffset(cairo_t* cr, double dx, double dy, double* dxDev, double* dyDev) {
  *dxDev = dx;
  *dyDev = dy;
  cairo_user_to_device_distance(cr, dxDev, dyDev);
}

}  // namespace

void SoftShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, Colour c) {
  double dxDev, dyDev;
  DeviceOffset(cr, dx, dy, &dxDev, &dyDev);
  const double blurDev = blur * DeviceScale(cr);
  // Three box passes spread by at most 3 x (blur / 1.7 + 0.5) pixels, which is less than 2 x blur
  // + 2, so the blur fades out inside the box unless the target cuts it.
  const DeviceBox box = ShapeBox(cr, shape, 2 * blurDev + std::abs(dxDev) + std::abs(dyDev) + 2);
  if (box.w <= 0 || box.h <= 0) return;
  cairo_surface_t* mask = ShapeMask(cr, shape, box, dxDev, dyDev, false);
  BlurA8(mask, blurDev);
  PaintMask(cr, mask, box, c);
  cairo_surface_destroy(mask);
}

void Glow(cairo_t* cr, const PathFn& shape, double blur, Colour c) { SoftShadow(cr, shape, blur, 0, 0, c); }

void InnerShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, Colour c) {
  double dxDev, dyDev;
  DeviceOffset(cr, dx, dy, &dxDev, &dyDev);
  const double blurDev = blur * DeviceScale(cr);
  // One pixel of padding is enough, since the result is clipped to the shape.
  const DeviceBox box = ShapeBox(cr, shape, 1);
  if (box.w <= 0 || box.h <= 0) return;
  // The mask is solid with a shape-sized hole moved by the offset. With a positive offset the
  // solid part overlaps the shape along its upper-left edges, and that overlap becomes the shadow.
  cairo_surface_t* mask = ShapeMask(cr, shape, box, dxDev, dyDev, true);
  BlurA8(mask, blurDev);
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  PaintMask(cr, mask, box, c);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

}  // namespace mb::art
