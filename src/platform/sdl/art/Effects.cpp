// Small effect pictures: point tokens, charge glows, the pop of a removed block, smoke, trails
// and bursts. Mostly white and gold, so the client can tint them.

#include <cmath>

#include "platform/sdl/art/Catalogue.h"
#include "platform/sdl/art/Paint.h"

namespace mb::art {

namespace {

// Every effect has a 100 x 100 design box centred on (50, 50).
constexpr double kC = 50;

// The star sits 1.5 units below the disc's centre because a five-pointed star reaches further up
// than down: 19 above its centre but only about 15.4 below. The shift leaves it looking centred.
void PointToken(cairo_t* cr, double, double) {
  Glow(cr, [](cairo_t* c) { Circle(c, kC, kC, 30); }, 8, Hex(0xFFF2A0, 0.9));
  Circle(cr, kC, kC, 30);
  LinearSource(cr, 25, 22, 75, 78, {Hex(0xFFF3A6), Hex(palette::Good), Hex(0xE0A800)});
  FillOutlined(cr, Hex(palette::Outline), 2.8);
  StarPath(cr, kC, kC + 1.5, 19, 8.5);
  SetColour(cr, Hex(0xFFFFFF));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOutlined(cr, Hex(0xC98A00), 1.6);
}

void Charge(cairo_t* cr, double, double) {
  cairo_rectangle(cr, 0, 0, 100, 100);
  // The stops fall at radii 0, 16.7, 33.3 and 50, and the last is fully transparent. The square's
  // corners lie beyond radius 50 and take that last stop, so no edge of the rectangle shows.
  RadialSource(cr, kC, kC, 0, 50, {Hex(0xFFFFFF, 0.95), Hex(0xFFF2A0, 0.7), Hex(palette::Good, 0.3), Hex(palette::Good, 0)});
  cairo_fill(cr);
  Circle(cr, kC, kC, 36);
  SetColour(cr, Hex(0xFFFFFF, 0.8));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void Remove(cairo_t* cr, double, double) {
  for (int i = 0; i < 8; ++i) {
    // Eight rays stand 45 degrees apart, turned by 22.5 so that none is level or upright, and long
    // and short ones alternate. A long ray ends at 46, plus 3.5 for the round cap of the wide
    // stroke, which just stays inside the box.
    const double a = i * M_PI / 4 + M_PI / 8, r0 = 20, r1 = i % 2 == 0 ? 46 : 38;
    cairo_move_to(cr, kC + r0 * std::cos(a), kC + r0 * std::sin(a));
    cairo_line_to(cr, kC + r1 * std::cos(a), kC + r1 * std::sin(a));
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, Hex(palette::Good, 0.9));
  cairo_set_line_width(cr, 7);
  // The path is kept for a second, narrower stroke: white 3 wide over gold 7 wide leaves a gold
  // rim of 2 on each side.
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0xFFFFFF));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Glow(cr, [](cairo_t* c) { StarPath(c, kC, kC, 22, 7, 4); }, 5, Hex(0xFFF2A0, 0.9));
  StarPath(cr, kC, kC, 22, 7, 4);
  SetColour(cr, Hex(0xFFFFFF));
  cairo_fill(cr);
}

void SmokePath(cairo_t* cr) {
  Circle(cr, 36, 56, 20);
  Circle(cr, 56, 40, 24);
  Circle(cr, 66, 62, 18);
  Circle(cr, 48, 66, 18);
}

void Smoke(cairo_t* cr, double, double) {
  // Halo and cloud are drawn at full strength into a group and faded together, so the halo does
  // not show through the cloud.
  cairo_push_group(cr);
  Glow(cr, SmokePath, 5, Hex(0xFFFFFF, 1));
  SmokePath(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  LinearSource(cr, 20, 18, 80, 84, {Hex(0xFFFFFF), Hex(0xE6E9EE), Hex(0xB9C1CC)});
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.85);
}

void Trail(cairo_t* cr, double, double) {
  cairo_rectangle(cr, 0, 0, 100, 100);
  RadialSource(cr, kC, kC, 0, 40, {Hex(0xFFFFFF, 1), Hex(0xFFFFFF, 0.85), Hex(0xFFF2A0, 0.35), Hex(0xFFF2A0, 0)});
  cairo_fill(cr);
}

void Burst(cairo_t* cr, double, double) {
  const std::uint32_t colours[] = {palette::Good, 0x38C6F4, 0xFF5FA2, 0x7CC46B, palette::Local, palette::Remote};
  for (int i = 0; i < 12; ++i) {
    // Colours repeat after six pieces, so each appears twice, on opposite sides and at the same
    // distance.
    const double a = i * M_PI / 6, r = i % 2 == 0 ? 38 : 30;
    cairo_save(cr);
    cairo_translate(cr, kC + r * std::cos(a), kC + r * std::sin(a));
    cairo_rotate(cr, a + M_PI / 4);
    RoundedRect(cr, -5, -5, 10, 10, 2.5);
    // The path survives the restore, as cairo keeps it outside the saved state. Only the shift and
    // turn are undone before the fill.
    cairo_restore(cr);
    SetColour(cr, Hex(colours[i % 6]));
    FillOutlined(cr, Hex(palette::Outline, 0.8), 1.3);
  }
  Glow(cr, [](cairo_t* c) { StarPath(c, kC, kC, 24, 10); }, 6, Hex(0xFFF2A0, 0.9));
  StarPath(cr, kC, kC, 24, 10);
  SetColour(cr, Hex(0xFFFFFF));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOutlined(cr, Hex(palette::Good), 2);
}

}  // namespace

void AddEffectSprites(SpriteList& list) {
  list.push_back({"Effect/PointToken", 100, 100, PointToken});
  list.push_back({"Effect/Charge", 100, 100, Charge});
  list.push_back({"Effect/Remove", 100, 100, Remove});
  list.push_back({"Effect/Smoke", 100, 100, Smoke});
  list.push_back({"Effect/Trail", 100, 100, Trail, true});
  list.push_back({"Effect/Burst", 100, 100, Burst});
}

}  // namespace mb::art
