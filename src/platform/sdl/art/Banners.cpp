// The event ribbons that cross the screen; the client writes their text on the band, whose
// middle sits at 47 % of the height.

#include <algorithm>
#include <cmath>

#include "platform/sdl/art/Catalogue.h"
#include "platform/sdl/art/Paint.h"

namespace mb::art {

namespace {

// Stars puts a star near each end of the band; Droop makes the band sag and lowers the tops of the
// tails.
enum class Decor { None, Stars, Droop };

struct BannerKind {
  const char* name;
  std::uint32_t colour;
  Decor decor;
};

constexpr BannerKind kBanners[] = {
    {"Banner/Run", palette::Good, Decor::None},          {"Banner/YourTurn", palette::Local, Decor::None},
    {"Banner/OpponentsTurn", palette::Remote, Decor::None}, {"Banner/Nothing", 0x6F93B0, Decor::None},
    {"Banner/Combo", 0xFF5FA2, Decor::Stars},            {"Banner/Won", palette::Good, Decor::Stars},
    {"Banner/Lost", palette::Bad, Decor::Droop},
};

// Draws one end of the ribbon as if on the left; the x helper mirrors it for the right. At 500 x
// 100 end is 50, so the tail runs from 4 to 78, with its notch at 28, and its last 28 units reach
// in beneath the band.
void Tail(cairo_t* cr, double w, double h, double end, bool left, double droop, Colour c) {
  const double top = h * 0.32 + droop, bottom = h * 0.96 - droop * 0.2, inner = end + h * 0.28;
  auto x = [&](double v) { return left ? v : w - v; };
  cairo_move_to(cr, x(h * 0.04), top);
  cairo_line_to(cr, x(inner), top);
  cairo_line_to(cr, x(inner), bottom);
  cairo_line_to(cr, x(h * 0.04), bottom);
  cairo_line_to(cr, x(h * 0.28), (top + bottom) / 2);
  cairo_close_path(cr);
  LinearSource(cr, 0, top, 0, bottom, {Darker(c, 0.1), Darker(c, 0.28)});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Line widths follow the height but stay at least one pixel: at a height of 30 this would be
  // 0.75, so 1 is used.
  FillOutlined(cr, Hex(palette::Outline), std::max(1.0, h * 0.025));
  // The fold where the band turns under.
  cairo_move_to(cr, x(end), h * 0.80);
  // The 0.80 repeats the band's bottom edge in Banner; the two have to change together or the fold
  // comes away from the band.
  cairo_line_to(cr, x(inner), bottom);
  cairo_line_to(cr, x(inner), h * 0.80);
  cairo_close_path(cr);
  SetColour(cr, Darker(c, 0.5));
  FillOutlined(cr, Hex(palette::Outline), std::max(1.0, h * 0.02));
}

// Painted back to front: shadow, tails, band, stitching and shine, stars. The band has to follow
// the tails to cover their inner ends.
void Banner(cairo_t* cr, double w, double h, const BannerKind& kind) {
  const Colour c = Hex(kind.colour);
  // The width limit keeps the ends short on a narrow banner: 300 x 100 gives 36 rather than 50.
  const double end = std::min(h * 0.5, w * 0.12), top = h * 0.14, bottom = h * 0.80;
  // At a height of 100 the curve's control points normally sit 5 above the edge; a droop of 6 puts
  // them 1 below, turning the arch into a slight sag.
  const double droop = kind.decor == Decor::Droop ? h * 0.06 : 0;
  auto band = [&](cairo_t* ctx) {
    cairo_move_to(ctx, end, top);
    cairo_curve_to(ctx, w * 0.35, top - h * 0.05 + droop, w * 0.65, top - h * 0.05 + droop, w - end, top);
    cairo_line_to(ctx, w - end, bottom);
    cairo_curve_to(ctx, w * 0.65, bottom - h * 0.05 + droop, w * 0.35, bottom - h * 0.05 + droop, end, bottom);
    cairo_close_path(ctx);
  };
  SoftShadow(cr, band, h * 0.05, h * 0.02, h * 0.05, Hex(0x000000, 0.3));
  Tail(cr, w, h, end, true, droop, c);
  Tail(cr, w, h, end, false, droop, c);
  band(cr);
  LinearSource(cr, 0, top, 0, bottom, {Lighter(c, 0.35), c, Darker(c, 0.15)});
  FillOutlined(cr, Hex(palette::Outline), std::max(1.0, h * 0.03));
  // Stitching along both edges and a shine over the upper half.
  cairo_save(cr);
  band(cr);
  // Keeps the stitches and the shine inside the band until the restore.
  cairo_clip(cr);
  const double inset = h * 0.09;
  for (const double y : {top + inset, bottom - inset}) {
    const double bow = -h * 0.04;  // follows the band's own curve
    cairo_move_to(cr, end + inset, y);
    cairo_curve_to(cr, w * 0.35, y + bow + droop, w * 0.65, y + bow + droop, w - end - inset, y);
  }
  const double dash[] = {h * 0.07, h * 0.05};
  cairo_set_dash(cr, dash, 2, 0);
  SetColour(cr, Hex(0xFFFFFF, 0.6));
  cairo_set_line_width(cr, std::max(1.0, h * 0.02));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_rectangle(cr, 0, top - h * 0.1, w, (bottom - top) * 0.45);
  // At a height of 100 the fade runs on to 43.7 but the rectangle stops at 33.7, so the shine ends
  // in a visible edge.
  LinearSource(cr, 0, top - h * 0.05, 0, top + (bottom - top) * 0.45, {Hex(0xFFFFFF, 0.45), Hex(0xFFFFFF, 0.0)});
  cairo_fill(cr);
  cairo_restore(cr);
  if (kind.decor == Decor::Stars) {
    for (const double x : {end + h * 0.3, w - end - h * 0.3}) {
      StarPath(cr, x, (top + bottom) / 2 - h * 0.03, h * 0.2, h * 0.09);
      // A star in the palette's Good colour would vanish on a band of that same colour, so there
      // it is white.
      SetColour(cr, kind.colour == palette::Good ? Hex(0xFFFFFF) : Hex(palette::Good));
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      FillOutlined(cr, Hex(palette::Outline), std::max(1.0, h * 0.02));
    }
  }
}

}  // namespace

// The design size of 0 makes the banner fill whatever box is asked for, which is why Banner
// measures everything as fractions of w and h. Each closure holds its own copy of the kind.
void AddBannerSprites(SpriteList& list) {
  for (const BannerKind& kind : kBanners) {
    list.push_back({kind.name, 0, 0, [kind](cairo_t* cr, double w, double h) { Banner(cr, w, h, kind); }});
  }
}

}  // namespace mb::art
