// The seven block tiles: one bold outlined icon each, told apart by silhouette before colour.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/art/Catalogue.h"
#include "platform/sdl/art/Paint.h"

namespace mb::art {

namespace {

// Design box 100 x 100. The tile leaves room at the lower right for its baked shadow.
constexpr double kTileX = 5, kTileY = 4, kTileSize = 87, kTileRadius = 0.18 * kTileSize;
// The centre of the tile, (48.5, 47.5), not of the 100 x 100 box, since the tile sits up and left
// to leave room for the shadow. Icons placed from these follow the tile if it moves.
constexpr double kCx = kTileX + kTileSize / 2, kCy = kTileY + kTileSize / 2;
constexpr double kOutline = 3.2;

// Halfway between a dark shade of the icon's own colour and the common outline colour, so the
// lines look related yet keep a hint of each hue.
Colour OutlineOf(Colour c) { return Mix(Darker(c, 0.7), Hex(palette::Outline), 0.5); }

void TilePath(cairo_t* cr) { RoundedRect(cr, kTileX, kTileY, kTileSize, kTileSize, kTileRadius); }

// Draws the base beneath an icon, in the order shadow, body, border, gloss. The path is traced
// again for the clip because the border's stroke uses it up.
void Tile(cairo_t* cr, Colour colour) {
  SoftShadow(cr, TilePath, 3.5, 2.5, 3.5, Hex(0x000000, 0.38));
  // The body is the block's colour taken most of the way to white, so an icon in the full colour
  // stands out on it.
  const Colour tint = Mix(colour, Hex(0xFFFFFF), 0.7);
  TilePath(cr);
  LinearSource(cr, kTileX, kTileY, kTileX + kTileSize, kTileY + kTileSize,
               {Lighter(tint, 0.45), tint, Darker(tint, 0.1)});
  // Keeps the path so the border can be stroked along the same edge.
  cairo_fill_preserve(cr);
  SetColour(cr, Mix(colour, Hex(0xFFFFFF), 0.25));
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  // A soft gloss across the upper left, where the light comes from.
  cairo_save(cr);
  TilePath(cr);
  cairo_clip(cr);
  RoundedRect(cr, kTileX + 4, kTileY + 4, kTileSize - 8, kTileSize * 0.42, kTileRadius * 0.8);
  // The fade reaches zero at about y = 43.2, just above the gloss shape's bottom at about 44.5, so
  // no lower edge shows.
  LinearSource(cr, 0, kTileY, 0, kTileY + kTileSize * 0.45, {Hex(0xFFFFFF, 0.55), Hex(0xFFFFFF, 0.0)});
  cairo_fill(cr);
  cairo_restore(cr);
}

// A four-pointed glint. Both control points of each side coincide close to the centre, 1.05 away
// on each axis for a radius of 7, which pulls the sides in and leaves thin points.
void Sparkle(cairo_t* cr, double x, double y, double r) {
  cairo_save(cr);
  cairo_move_to(cr, x, y - r);
  cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
  cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
  cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
  cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
  cairo_close_path(cr);
  SetColour(cr, Hex(0xFFFFFF, 0.95));
  cairo_fill(cr);
  cairo_restore(cr);
}

using Points = std::vector<std::pair<double, double>>;

// Starting a new sub-path drops the current point, so the first line_to acts as a move and no line
// runs in from earlier drawing.
void Polygon(cairo_t* cr, const Points& points) {
  cairo_new_sub_path(cr);
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

// Draws the silhouette with its thick outline, then six facets over it. The facets take their
// corners from the same named coordinates, so neighbours meet without gaps when one of these is
// changed.
void Diamond(cairo_t* cr, Colour c) {
  const double top = 27, girdle = 43, culet = 82, l = 17, r = 80, tl = 31, tr = 66, a = 42, b = 55;
  const double m1 = 35, m2 = 62, mid = kCx;
  Polygon(cr, {{tl, top}, {tr, top}, {r, girdle}, {mid, culet}, {l, girdle}});
  SetColour(cr, c);
  FillOutlined(cr, OutlineOf(c), kOutline);
  struct Facet {
    Points points;
    double light;
  };
  const Facet facets[] = {
      {{{tl, top}, {a, top}, {m1, girdle}, {l, girdle}}, 0.45},
      {{{a, top}, {b, top}, {m2, girdle}, {m1, girdle}}, 0.7},
      {{{b, top}, {tr, top}, {r, girdle}, {m2, girdle}}, 0.25},
      {{{l, girdle}, {m1, girdle}, {mid, culet}}, 0.1},
      {{{m1, girdle}, {m2, girdle}, {mid, culet}}, 0.35},
      {{{m2, girdle}, {r, girdle}, {mid, culet}}, -0.25},
  };
  for (const Facet& f : facets) {
    Polygon(cr, f.points);
    // The sign of light picks the direction: 0.45 lightens the colour by that much, while -0.25
    // darkens it by 0.25.
    SetColour(cr, f.light >= 0 ? Lighter(c, f.light) : Darker(c, -f.light));
    cairo_fill_preserve(cr);
    SetColour(cr, Darker(c, 0.35));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }
  // The facets' own strokes run over the inner part of the outline, so the silhouette is traced
  // once more, thinner, to clean the edge.
  Polygon(cr, {{tl, top}, {tr, top}, {r, girdle}, {mid, culet}, {l, girdle}});
  SetColour(cr, OutlineOf(c));
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  Sparkle(cr, 33, 33, 7);
}

// Built outwards in: rim, groove, face, star, then a glint on the rim.
void Coin(cairo_t* cr, Colour c) {
  Circle(cr, kCx, kCy, 31);
  LinearSource(cr, kCx - 25, kCy - 25, kCx + 25, kCy + 25, {Lighter(c, 0.5), c, Darker(c, 0.2)});
  FillOutlined(cr, OutlineOf(c), kOutline);
  Circle(cr, kCx, kCy, 23.5);
  SetColour(cr, Darker(c, 0.3));
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  Circle(cr, kCx + 0.8, kCy + 0.8, 22);
  // This gradient runs from dark to light, the reverse of the rim's, so the face looks sunken. The
  // face is also shifted 0.8 to the lower right, which leaves more of the groove showing at the
  // upper left.
  LinearSource(cr, kCx - 20, kCy - 20, kCx + 20, kCy + 20, {Darker(c, 0.08), Lighter(c, 0.3)});
  cairo_fill(cr);
  StarPath(cr, kCx, kCy + 1, 14.5, 6.5);
  SetColour(cr, Darker(c, 0.1));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOutlined(cr, OutlineOf(c), 1.6);
  cairo_set_line_width(cr, 4);
  SetColour(cr, Hex(0xFFFFFF, 0.7));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // With y pointing down, pi is left and 1.5 pi is the top, so the arc lies on the upper left. A
  // radius of 27 and width of 4 keep it between the groove and the outer edge.
  cairo_arc(cr, kCx, kCy, 27, 1.1 * M_PI, 1.4 * M_PI);
  cairo_stroke(cr);
}

void Star(cairo_t* cr, Colour c) {
  // A five-pointed star reaches 38 above its centre but only about 31 below, so the centre is set
  // 2 lower than the tile's.
  const double cx = kCx, cy = kCy + 2, outer = 38, inner = 17;
  StarPath(cr, cx, cy, outer, inner);
  SetColour(cr, c);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOutlined(cr, OutlineOf(Hex(0xE0A800)), kOutline);
  // Bevel: each tip's two halves lit differently, light from the upper left.
  for (int i = 0; i < 10; ++i) {
    // The ten corners are 36 degrees apart starting at the top, outer and inner in turn. Each pass
    // fills the triangle between the centre and two neighbouring corners, which is one half of a
    // tip.
    const double a0 = -M_PI / 2 + i * M_PI / 5, a1 = -M_PI / 2 + (i + 1) * M_PI / 5;
    const double r0 = i % 2 == 0 ? outer : inner, r1 = i % 2 == 0 ? inner : outer;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0));
    cairo_line_to(cr, cx + r1 * std::cos(a1), cy + r1 * std::sin(a1));
    cairo_close_path(cr);
    // The middle angle of a triangle is compared with the upper left, -135 degrees. The top tip's
    // left half, at -108, gives 0.89 and is lightened by 0.40; its right half, at -72, gives 0.45
    // and is lightened by 0.20. Negative values blend towards the deeper yellow instead.
    const double facing = std::cos((a0 + a1) / 2 + 0.75 * M_PI);  // 1 when facing the light
    SetColour(cr, facing > 0 ? Lighter(c, 0.45 * facing) : Mix(c, Hex(0xE0A800), -facing));
    cairo_fill(cr);
  }
  // The bevel triangles cover the inner half of the outline, so the edge is drawn again on top.
  StarPath(cr, cx, cy, outer, inner);
  SetColour(cr, Hex(0xE0A800));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  Sparkle(cr, cx - 12, cy - 14, 5.5);
}

// Two curves between the same end points: the deep one forms the belly, the shallow one the inner
// edge.
void BananaPath(cairo_t* cr) {
  cairo_move_to(cr, 17, 34);
  cairo_curve_to(cr, 18, 88, 74, 92, 81, 28);
  cairo_curve_to(cr, 68, 54, 36, 56, 17, 34);
  cairo_close_path(cr);
}

void Banana(cairo_t* cr, Colour c) {
  const Colour brown = Hex(0x6B4220);
  // Stem at the upper right, drawn first so the fruit's outline overlaps it.
  cairo_move_to(cr, 79, 32);
  cairo_line_to(cr, 83, 20);
  SetColour(cr, OutlineOf(c));
  // The same line is stroked twice, first wide in the outline colour and then at 7 in the stem's
  // own. The wide one is 13.4, so a rim of 3.2 remains on each side.
  cairo_set_line_width(cr, 7 + 2 * kOutline);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0x8A7A2A));
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  BananaPath(cr);
  LinearSource(cr, 40, 44, 52, 84, {Lighter(c, 0.2), c, Darker(Mix(c, Hex(0xF5B700), 0.6), 0.1)});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOutlined(cr, OutlineOf(c), kOutline);
  // The ridge along the belly, and the brown tip at the lower end.
  cairo_move_to(cr, 22, 42);
  cairo_curve_to(cr, 28, 74, 64, 80, 77, 38);
  SetColour(cr, Darker(c, 0.18));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Circle(cr, 17.5, 35, 4.4);
  SetColour(cr, brown);
  cairo_fill(cr);
  Circle(cr, 83, 20, 3.6);
  SetColour(cr, brown);
  cairo_fill(cr);
  cairo_move_to(cr, 30, 56);
  cairo_curve_to(cr, 38, 64, 50, 66, 60, 62);
  SetColour(cr, Hex(0xFFFFFF, 0.55));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Draws a leaf from its base to its tip, with a vein. The two ends must differ, since their
// distance is a divisor. Both control points of a side sit width away from the middle, and such a
// curve reaches three quarters of that: a width of 9 bulges 6.75 to each side.
void Leaf(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Colour ink) {
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  const double nx = -dy / len * width, ny = dx / len * width;
  const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, mx + nx, my + ny, mx + nx, my + ny, x1, y1);
  cairo_curve_to(cr, mx - nx, my - ny, mx - nx, my - ny, x0, y0);
  cairo_close_path(cr);
  LinearSource(cr, x0, y0, x1, y1, {Hex(0x5CC34E), Hex(0x2E8B3A)});
  FillOutlined(cr, ink, 2.4);
  cairo_move_to(cr, x0, y0);
  // The vein stops at 85 % of the length, short of the tip.
  cairo_line_to(cr, x0 + dx * 0.85, y0 + dy * 0.85);
  SetColour(cr, Hex(0x1E6B2A, 0.8));
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

// A curved stalk bent towards (cx, cy), which it does not reach. It is stroked wide in ink and
// then narrower in green, 8.2 and 3.4, leaving the same 2.4 of ink on each side that Leaf passes
// for its outline.
void Stem(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1, Colour ink) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, cx, cy, cx, cy, x1, y1);
  SetColour(cr, ink);
  cairo_set_line_width(cr, 3.4 + 2 * 2.4);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0x7A8F2A));
  cairo_set_line_width(cr, 3.4);
  cairo_stroke(cr);
}

// A shaded ball shared by the cherries, the orange and the grapes. The gradient's centre is moved
// up and left by 0.35 of the radius, matching the light on the other icons.
void Fruit(cairo_t* cr, double cx, double cy, double r, Colour c, double outline) {
  Circle(cr, cx, cy, r);
  RadialSource(cr, cx - r * 0.35, cy - r * 0.35, r * 0.1, r * 1.3, {Lighter(c, 0.35), c, Darker(c, 0.3)});
  FillOutlined(cr, OutlineOf(c), outline);
}

void Cherry(cairo_t* cr, Colour c) {
  const Colour ink = OutlineOf(c);
  // The stalks meet at (58, 20) and are drawn before the fruits, which cover their lower ends.
  Stem(cr, 32, 56, 38, 34, 58, 20, ink);
  Stem(cr, 64, 60, 62, 38, 58, 20, ink);
  Leaf(cr, 58, 21, 84, 16, 9, ink);
  Fruit(cr, 31, 65, 15, c, kOutline);
  Fruit(cr, 64, 68, 15, c, kOutline);
  Circle(cr, 26, 59, 3.6);
  Circle(cr, 59, 62, 3.6);
  SetColour(cr, Hex(0xFFFFFF, 0.85));
  cairo_fill(cr);
}

void Orange(cairo_t* cr, Colour c) {
  const Colour ink = OutlineOf(c);
  const double cx = kCx, cy = kCy + 5, r = 28;
  Fruit(cr, cx, cy, r, c, kOutline);
  // The seed is a constant, so the pores fall in the same places at every size the orange is
  // drawn.
  Noise noise(5);
  for (int i = 0; i < 26; ++i) {
    // The square root spreads the pores evenly over the area; without it they would crowd the
    // middle. A draw of 0.25 lands at half of the 23 allowed, 11.5. Stopping 5 short of the radius
    // keeps the pores off the outline.
    const double a = noise.Range(0, 2 * M_PI), d = std::sqrt(noise.Next()) * (r - 5);
    Circle(cr, cx + d * std::cos(a), cy + d * std::sin(a), 1.1);
    SetColour(cr, Darker(c, 0.18));
    cairo_fill(cr);
  }
  Circle(cr, cx - 10, cy - 10, 6);
  SetColour(cr, Hex(0xFFFFFF, 0.45));
  cairo_fill(cr);
  // The twig starts 1 inside the fruit's top edge and is drawn after it, so it overlaps the
  // outline there.
  cairo_move_to(cr, cx, cy - r + 1);
  cairo_line_to(cr, cx + 1, cy - r - 6);
  SetColour(cr, ink);
  cairo_set_line_width(cr, 4 + 2 * 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0x6B4220));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  Leaf(cr, cx + 1, cy - r - 4, cx + 24, cy - r - 12, 8, ink);
}

void Grapes(cairo_t* cr, Colour c) {
  const Colour ink = OutlineOf(c);
  const double r = 10.2;
  // Rows of three, two and one. Neighbours in a row are 19.5 to 20 apart, less than the 20.4
  // across a grape, so they overlap slightly and the bunch has no holes between them.
  const std::pair<double, double> grapes[] = {{29, 39}, {48.5, 37}, {68, 39}, {38.5, 56}, {58.5, 56}, {48.5, 73}};
  Stem(cr, 48.5, 30, 47, 22, 44, 15, ink);
  Leaf(cr, 47, 24, 24, 16, 8, ink);
  // One outline around the whole bunch, then each grape over it.
  for (const auto& [x, y] : grapes) Circle(cr, x, y, r);
  SetColour(cr, ink);
  // Half of this stroke falls inside the circles and is covered by the grapes, so kOutline is what
  // shows around the bunch.
  cairo_set_line_width(cr, 2 * kOutline);
  cairo_stroke(cr);
  for (const auto& [x, y] : grapes) {
    Fruit(cr, x, y, r, c, 1.3);
    Circle(cr, x - 3.5, y - 3.5, 2.4);
    SetColour(cr, Hex(0xFFFFFF, 0.7));
    cairo_fill(cr);
  }
}

struct BlockKind {
  std::uint32_t colour;
  void (*icon)(cairo_t*, Colour);
};

// The position in this table is the number in the sprite's name: the diamond is Block/0 and the
// grapes are Block/6. Reordering rows changes which picture a name shows.
const BlockKind kBlocks[] = {
    {0x38C6F4, Diamond}, {0xF5B700, Coin},   {0xFFDD33, Star},   {0xFFE066, Banana},
    {0xE23B4E, Cherry},  {0xFF9A1F, Orange}, {0x8E4FD6, Grapes},
};

// A ring with no tile beneath it, to be laid over a block. It ignores the size passed in because
// its design box is fixed at 100 x 100.
void Selected(cairo_t* cr, double, double) {
  auto ring = [](cairo_t* c) {
    RoundedRect(c, kTileX - 1, kTileY - 1, kTileSize + 2, kTileSize + 2, kTileRadius + 1);
  };
  Glow(
      cr,
      [&](cairo_t* c) {
        // With the even-odd rule the two nested rectangles fill only the band between them, from 1
        // to 8 on the left side. Under the default rule the inside could fill too and the glow
        // would cover the icon.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        RoundedRect(c, kTileX - 4, kTileY - 4, kTileSize + 8, kTileSize + 8, kTileRadius + 4);
        RoundedRect(c, kTileX + 3, kTileY + 3, kTileSize - 6, kTileSize - 6, kTileRadius - 3);
      },
      4, Hex(palette::Good, 0.9));
  // One path is stroked three times, each narrower than the last: 7.5 dark, 5 coloured, 1.6 white.
  // That leaves 1.25 of dark edge on both sides and a bright line in the middle.
  ring(cr);
  SetColour(cr, Hex(palette::Outline, 0.8));
  cairo_set_line_width(cr, 7.5);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(palette::Good));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0xFFFFFF, 0.8));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

}  // namespace

void AddBlockSprites(SpriteList& list) {
  // The count has to match the number of rows in kBlocks. Each closure copies its row and gives
  // the same colour to the tile and the icon; the 100 x 100 design size lets both use fixed
  // coordinates at any pixel size.
  for (int i = 0; i < 7; ++i) {
    const BlockKind kind = kBlocks[i];
    list.push_back({"Block/" + std::to_string(i), 100, 100, [kind](cairo_t* cr, double, double) {
                      Tile(cr, Hex(kind.colour));
                      kind.icon(cr, Hex(kind.colour));
                    }});
  }
  list.push_back({"Block/Selected", 100, 100, Selected});
}

}  // namespace mb::art
