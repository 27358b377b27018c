// The island backdrop: sky, hills, waterfall, lagoon; the letterbox margin and the drifting cloud.

#include <array>
#include <cmath>

#include "platform/sdl/art/Catalogue.h"
#include "platform/sdl/art/Paint.h"

namespace mb::art {

namespace {

// Heights on the backdrop, as fractions of its height; the margin fill follows the same bands.
constexpr double kHorizon = 0.58, kShore = 0.72;

const Colour kHaze = Hex(palette::SkyHorizon);

// A wavy silhouette from the left edge to the right, filled down to the bottom of the box.
void Ridge(cairo_t* cr, double w, double h, double base, double amp, double waves, double phase) {
  cairo_move_to(cr, 0, h);
  for (int i = 0; i <= 64; ++i) {
    const double x = w * i / 64.0, t = i / 64.0;
    const double y = base + amp * (std::sin(t * waves * M_PI + phase) * 0.6 + std::sin(t * waves * 2.3 * M_PI + phase * 1.7) * 0.4);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
}

void Sky(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  LinearSource(cr, 0, 0, 0, h * kHorizon, {Hex(palette::SkyTop), Mix(Hex(palette::SkyTop), kHaze, 0.55), kHaze});
  cairo_fill(cr);
  // The sun's warmth in the upper left, where the light comes from.
  const double s = std::min(w, h);
  cairo_rectangle(cr, 0, 0, w, h);
  RadialSource(cr, w * 0.1, h * 0.06, 0, s * 0.7, {Hex(0xFFF6C8, 0.75), Hex(0xFFF6C8, 0.2), Hex(0xFFF6C8, 0)});
  cairo_fill(cr);
  Circle(cr, w * 0.1, h * 0.06, s * 0.07);
  SetColour(cr, Hex(0xFFFBE6, 0.9));
  cairo_fill(cr);
}

void Cliff(cairo_t* cr, double w, double h, double fallX, double fallW) {
  const double top = h * 0.4;
  auto rock = [&](cairo_t* c) {
    cairo_move_to(c, w * 0.56, h * kShore);
    cairo_curve_to(c, w * 0.6, h * 0.64, w * 0.6, h * 0.58, w * 0.63, h * 0.54);
    cairo_curve_to(c, w * 0.66, h * 0.5, w * 0.63, top + h * 0.04, w * 0.7, top);
    cairo_line_to(c, w * 1.0, top - h * 0.02);
    cairo_line_to(c, w, h * kShore);
    cairo_close_path(c);
  };
  rock(cr);
  LinearSource(cr, w * 0.6, 0, w, 0, {Hex(0xA8957C), Hex(0x8C7862), Hex(0x6A5A4A)});
  cairo_fill(cr);
  cairo_save(cr);
  rock(cr);
  cairo_clip(cr);
  // Rock strata, and the grassy top the river runs over.
  Noise noise(31);
  for (int i = 0; i < 9; ++i) {
    const double y = top + h * 0.035 * (i + 1);
    cairo_move_to(cr, w * (0.62 + 0.01 * i - 0.02 * noise.Next()), y);
    cairo_curve_to(cr, w * 0.75, y + h * 0.01 * noise.Range(-1, 1), w * 0.85, y + h * 0.01 * noise.Range(-1, 1), w, y);
  }
  SetColour(cr, Hex(0x4E4034, 0.35));
  cairo_set_line_width(cr, std::max(1.0, w * 0.004));
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_move_to(cr, w * 0.68, top + h * 0.004);
  cairo_curve_to(cr, w * 0.8, top - h * 0.03, w * 0.9, top - h * 0.02, w, top - h * 0.035);
  cairo_line_to(cr, w, top + h * 0.02);
  cairo_curve_to(cr, w * 0.9, top + h * 0.012, w * 0.8, top + h * 0.02, w * 0.68, top + h * 0.02);
  cairo_close_path(cr);
  SetColour(cr, Hex(palette::HillNear));
  cairo_fill(cr);
  // The waterfall: a pale band with streaks, widening a little as it falls.
  const double fallTop = top - h * 0.005, fallBottom = h * kShore;
  cairo_move_to(cr, fallX, fallTop);
  cairo_line_to(cr, fallX + fallW, fallTop);
  cairo_line_to(cr, fallX + fallW * 1.15, fallBottom);
  cairo_line_to(cr, fallX - fallW * 0.15, fallBottom);
  cairo_close_path(cr);
  LinearSource(cr, fallX, 0, fallX + fallW, 0, {Hex(0xE8FBFF), Hex(palette::Foam), Hex(0x8FE0EE), Hex(palette::Foam)});
  cairo_fill(cr);
  for (int i = 0; i < 14; ++i) {
    const double x = fallX + fallW * noise.Range(0.05, 0.95), y0 = noise.Range(fallTop, fallBottom - h * 0.08);
    cairo_move_to(cr, x, y0);
    cairo_line_to(cr, x + (x - fallX - fallW / 2) * 0.05, y0 + h * noise.Range(0.03, 0.1));
  }
  SetColour(cr, Hex(0xFFFFFF, 0.7));
  cairo_set_line_width(cr, std::max(1.0, fallW * 0.05));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Palm(cairo_t* cr, double x, double y, double size) {
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x + size * 0.05, y - size * 0.4, x + size * 0.2, y - size * 0.75, x + size * 0.35, y - size);
  SetColour(cr, Hex(0x6B4A2A));
  cairo_set_line_width(cr, size * 0.07);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  const double tx = x + size * 0.35, ty = y - size;
  const double angles[] = {-2.9, -2.3, -1.5, -0.7, -0.15, 0.5};
  for (const double a : angles) {
    const double ex = tx + std::cos(a) * size * 0.5, ey = ty + std::sin(a) * size * 0.3 + size * 0.18;
    const double mx = tx + std::cos(a) * size * 0.28, my = ty + std::sin(a) * size * 0.3 - size * 0.06;
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, mx, my - size * 0.08, mx, my - size * 0.08, ex, ey);
    cairo_curve_to(cr, mx, my + size * 0.04, mx, my + size * 0.04, tx, ty);
    cairo_close_path(cr);
  }
  SetColour(cr, Hex(0x2E8B3A));
  cairo_set_line_width(cr, size * 0.05);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  Circle(cr, tx, ty + size * 0.03, size * 0.05);
  SetColour(cr, Hex(0x5A3A1A));
  cairo_fill(cr);
}

// A row of round bushes along the shore, darker at the bottom, lit from the upper left.
void Bushes(cairo_t* cr, double x0, double x1, double y, double size, std::uint32_t seed) {
  Noise noise(seed);
  for (double x = x0; x < x1; x += size * noise.Range(0.7, 1.1)) {
    const double r = size * noise.Range(0.5, 0.8);
    Circle(cr, x, y - r * 0.4, r);
    RadialSource(cr, x - r * 0.4, y - r, r * 0.1, r * 1.4, {Hex(0x6CC45A), Hex(palette::HillNear), Hex(0x2A7A36)});
    cairo_fill(cr);
  }
}

void Birds(cairo_t* cr, double w, double h) {
  const std::array<double, 3> birds[] = {{0.42, 0.16, 1.0}, {0.5, 0.13, 0.8}, {0.56, 0.18, 0.65}};
  for (const auto& [x, y, s] : birds) {
    const double bx = w * x, by = h * y, span = w * 0.025 * s;
    cairo_move_to(cr, bx - span, by - span * 0.3);
    cairo_curve_to(cr, bx - span * 0.5, by - span * 0.7, bx - span * 0.2, by - span * 0.4, bx, by);
    cairo_curve_to(cr, bx + span * 0.2, by - span * 0.4, bx + span * 0.5, by - span * 0.7, bx + span, by - span * 0.3);
  }
  SetColour(cr, Hex(palette::SkyInk, 0.6));
  cairo_set_line_width(cr, std::max(1.0, w * 0.004));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Lagoon(cairo_t* cr, double w, double h, double fallX, double fallW) {
  const double top = h * kShore;
  cairo_rectangle(cr, 0, top, w, h - top);
  LinearSource(cr, 0, top, 0, h, {Lighter(Hex(palette::Lagoon), 0.2), Hex(palette::Lagoon), Darker(Hex(palette::Lagoon), 0.3)});
  cairo_fill(cr);
  Noise noise(41);
  for (int i = 0; i < 40; ++i) {
    const double y = top + (h - top) * noise.Next(), x = w * noise.Next(), len = w * noise.Range(0.03, 0.09);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + len * 0.3, y - h * 0.003, x + len * 0.7, y - h * 0.003, x + len, y);
  }
  SetColour(cr, Hex(0xFFFFFF, 0.35));
  cairo_set_line_width(cr, std::max(1.0, h * 0.002));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // A bright rim where the water meets the shore.
  cairo_rectangle(cr, 0, top, w, h * 0.006);
  SetColour(cr, Hex(0xBFF3FF, 0.8));
  cairo_fill(cr);
  // Foam where the waterfall lands.
  for (int i = 0; i < 9; ++i) {
    Circle(cr, fallX + fallW * noise.Range(-0.3, 1.3), top + h * noise.Range(0.0, 0.015), fallW * noise.Range(0.15, 0.3));
  }
  SetColour(cr, Hex(0xF4FEFF, 0.9));
  cairo_fill(cr);
}

void Background(cairo_t* cr, double w, double h) {
  const double fallX = w * 0.79, fallW = w * 0.07;
  Sky(cr, w, h);
  Birds(cr, w, h);
  Ridge(cr, w, h, h * (kHorizon - 0.02), h * 0.025, 2.2, 0.6);
  SetColour(cr, Mix(Hex(palette::HillFar), kHaze, 0.45));
  cairo_fill(cr);
  Ridge(cr, w, h, h * (kHorizon + 0.03), h * 0.03, 1.6, 2.0);
  SetColour(cr, Hex(palette::HillFar));
  cairo_fill(cr);
  Cliff(cr, w, h, fallX, fallW);
  // Near hills framing the lagoon from the left.
  cairo_move_to(cr, 0, h * 0.62);
  cairo_curve_to(cr, w * 0.2, h * 0.6, w * 0.42, h * 0.66, w * 0.55, h * kShore + 1);
  cairo_line_to(cr, 0, h * kShore + 1);
  cairo_close_path(cr);
  LinearSource(cr, 0, h * 0.6, 0, h * kShore, {Lighter(Hex(palette::HillNear), 0.15), Hex(palette::HillNear)});
  cairo_fill(cr);
  Bushes(cr, w * 0.02, w * 0.55, h * kShore + 2, w * 0.06, 51);
  Bushes(cr, w * 0.6, w * 0.76, h * kShore + 2, w * 0.05, 52);
  Palm(cr, w * 0.1, h * 0.665, h * 0.13);
  Palm(cr, w * 0.24, h * 0.675, h * 0.09);
  Lagoon(cr, w, h, fallX, fallW);
  // The sandy near shore along the bottom, under the buttons.
  cairo_move_to(cr, 0, h * 0.93);
  cairo_curve_to(cr, w * 0.3, h * 0.9, w * 0.7, h * 0.95, w, h * 0.92);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  LinearSource(cr, 0, h * 0.9, 0, h, {Hex(0xF3DDA6), Hex(0xE2C482)});
  cairo_fill(cr);
}

// The margin beside a letterboxed screen: the backdrop's left edge as plain horizontal bands.
void Margin(cairo_t* cr, double w, double h) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(p, 0, Hex(palette::SkyTop));
  AddStop(p, kHorizon * 0.5, Mix(Hex(palette::SkyTop), kHaze, 0.55));
  AddStop(p, kHorizon - 0.02, kHaze);
  AddStop(p, kHorizon + 0.01, Hex(palette::HillFar));
  AddStop(p, kShore - 0.01, Hex(palette::HillNear));
  AddStop(p, kShore + 0.01, Lighter(Hex(palette::Lagoon), 0.2));
  AddStop(p, 0.92, Darker(Hex(palette::Lagoon), 0.25));
  AddStop(p, 0.94, Hex(0xF3DDA6));
  AddStop(p, 1, Hex(0xE2C482));
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
}

// Cloud design box 200 x 100.
void CloudPath(cairo_t* cr) {
  Circle(cr, 40, 66, 18);
  Circle(cr, 68, 50, 25);
  Circle(cr, 104, 40, 30);
  Circle(cr, 138, 52, 24);
  Circle(cr, 162, 66, 17);
  RoundedRect(cr, 24, 62, 154, 24, 12);
}

void Cloud(cairo_t* cr, double, double) {
  SoftShadow(cr, CloudPath, 4, 3, 5, Hex(0x1D3D6B, 0.18));
  cairo_push_group(cr);
  CloudPath(cr);
  SetColour(cr, Hex(0xB8D4EE));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  CloudPath(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  LinearSource(cr, 0, 10, 0, 86, {Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xD6E8F7)});
  cairo_fill(cr);
  // Lit bumps on top, from the upper left.
  for (const auto& [x, y, r] : {std::array<double, 3>{64, 46, 14}, std::array<double, 3>{98, 34, 17}}) {
    Circle(cr, x, y, r);
    RadialSource(cr, x, y, 0, r, {Hex(0xFFFFFF, 0.9), Hex(0xFFFFFF, 0)});
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.96);
}

// The falling water laid over the backdrop's fall, repeating from its bottom edge to its top so
// that it can scroll without a seam: streaks and foam flecks in white, mostly see-through.
void Waterfall(cairo_t* cr, double w, double h) {
  Noise noise(61);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 18; ++i) {
    const double x = w * noise.Range(0.08, 0.92), y = h * noise.Next(), len = h * noise.Range(0.06, 0.16);
    const double alpha = noise.Range(0.3, 0.68);
    cairo_set_line_width(cr, std::max(1.0, w * noise.Range(0.03, 0.07)));
    SetColour(cr, Hex(0xFFFFFF, alpha));
    // Drawn a picture length above and below as well, so a streak that crosses an edge goes on
    // at the other one.
    for (const double shift : {-h, 0.0, h}) {
      cairo_move_to(cr, x, y + shift);
      cairo_line_to(cr, x, y + len + shift);
      cairo_stroke(cr);
    }
  }
  for (int i = 0; i < 24; ++i) {
    const double x = w * noise.Range(0.05, 0.95), y = h * noise.Next(), r = w * noise.Range(0.02, 0.045);
    SetColour(cr, Hex(palette::Foam, 0.6));
    for (const double shift : {-h, 0.0, h}) {
      Circle(cr, x, y + shift, r);
      cairo_fill(cr);
    }
  }
}

}  // namespace

void AddScenerySprites(SpriteList& list) {
  list.push_back({"Scene/Waterfall", 0, 0, Waterfall});
  list.push_back({"Scene/Background", 0, 0, Background});
  list.push_back({"Scene/Margin", 0, 0, Margin});
  list.push_back({"Scene/Cloud", 200, 100, Cloud});
}

}  // namespace mb::art
