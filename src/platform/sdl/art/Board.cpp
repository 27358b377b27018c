// The board's wooden frame with its 25 cells, the stone ledge under it, and the slot notches.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/art/Catalogue.h"
#include "platform/sdl/art/Paint.h"

namespace mb::art {

namespace {

// Frame design box: 560 x 560, one cell = 100 units, the frame border 30 units (0.3 cell).
constexpr double kFrame = 560, kBorder = 30, kCell = 100;

// Wood grain: long wavy strokes, lighter and darker than the base, across the whole box.
void WoodGrain(cairo_t* cr, double w, double h, std::uint32_t seed, bool vertical) {
  // One generator feeds every choice below, so the order of the Range calls is part of the
  // picture: an extra call shifts all the strokes after it.
  Noise noise(seed);
  const Colour base = Hex(palette::Wood);
  // Strokes run along one axis and are stacked across the other. The top rail passes 560 x 32 with
  // vertical false, so across is 32 and along 560, and steps of 2.5 to 6 give it about 5 to 12
  // strokes.
  const double across = vertical ? w : h, along = vertical ? h : w;
  for (double p = 2; p < across; p += noise.Range(2.5, 6)) {
    const double amp = noise.Range(0.5, 2.5), phase = noise.Range(0, 6.3), freq = noise.Range(0.01, 0.03);
    // The first cairo_line_to of a stroke acts as a move, because cairo_stroke has emptied the
    // path. The first stroke of all relies on the caller handing over an empty path, which
    // cairo_clip does in Frame.
    for (double s = 0; s <= along; s += 8) {
      const double q = p + amp * std::sin(s * freq + phase);
      if (vertical) {
        cairo_line_to(cr, q, s);
      } else {
        cairo_line_to(cr, s, q);
      }
    }
    const double shade = noise.Range(-1, 1);
    // The sign picks the tint and the size its strength: 0.5 gives a lighter stroke at alpha 0.25,
    // -0.5 a darker one at 0.3. The minus in -0.6 turns the negative shade into a positive alpha.
    SetColour(cr, shade > 0 ? WithAlpha(Lighter(base, 0.4), 0.5 * shade) : WithAlpha(Darker(base, 0.45), -0.6 * shade));
    cairo_set_line_width(cr, noise.Range(0.6, 1.8));
    cairo_stroke(cr);
  }
}

void Bolt(cairo_t* cr, double x, double y, double r) {
  // The shadow disc goes down first, shifted right and down, so the head painted next leaves only
  // a thin crescent of it showing.
  Circle(cr, x + 1, y + 1.5, r);
  SetColour(cr, Hex(0x000000, 0.3));
  cairo_fill(cr);
  Circle(cr, x, y, r);
  LinearSource(cr, x - r, y - r, x + r, y + r, {Hex(0xF4E6C8), Hex(0xB8A07A), Hex(0x7A6448)});
  FillOutlined(cr, Hex(0x4A3018), 1.2);
  cairo_move_to(cr, x - r * 0.6, y + r * 0.6);
  cairo_line_to(cr, x + r * 0.6, y - r * 0.6);
  SetColour(cr, Hex(0x5A4430));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// The gradient fill and the inner shadow both take their shape from here, so they cannot drift
// apart. Column 1, row 0 starts at (133, 33) and is 94 units square, which leaves 6 units of tray
// between neighbours.
void CellPath(cairo_t* cr, int col, int row) {
  const double inset = 3;
  RoundedRect(cr, kBorder + col * kCell + inset, kBorder + row * kCell + inset, kCell - 2 * inset, kCell - 2 * inset, 8);
}

void Cells(cairo_t* cr) {
  // The tray the cells sit in: a recess below the frame's surface.
  auto tray = [](cairo_t* c) { RoundedRect(c, kBorder - 2, kBorder - 2, 5 * kCell + 4, 5 * kCell + 4, 10); };
  tray(cr);
  SetColour(cr, Darker(Hex(palette::Wood), 0.35));
  cairo_fill(cr);
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      const Colour cell = (row + col) % 2 == 0 ? Hex(palette::Cell) : Darker(Hex(palette::Cell), 0.04);
      CellPath(cr, col, row);
      const double x = kBorder + col * kCell, y = kBorder + row * kCell;
      // The gradient spans the full 100-unit cell, not the inset shape, so the outermost tints
      // fall just outside what is filled.
      LinearSource(cr, x, y, x + kCell, y + kCell, {Lighter(cell, 0.3), cell, Darker(cell, 0.04)});
      cairo_fill(cr);
      // The 2 px (at the 1080-wide layout) inner shadow that sets every cell into the frame.
      const double px = std::max(2.0 * kFrame / 900.0, 1.0 / DeviceScale(cr));
      // The shadow unit px is 2 * 560 / 900, about 1.24 design units. Once DeviceScale falls below
      // about 0.8, 1 / DeviceScale takes over, so the line does not thin out on a small board.
      InnerShadow(cr, [col, row](cairo_t* c) { CellPath(c, col, row); }, px * 1.5, px, px, Hex(0x5A3A1A, 0.65));
    }
  }
}

// The layers are painted from the bottom up and later ones cover earlier ones: base colour, grain,
// bevel, joints, cells, inner rim, bolts. The size arguments are ignored because everything is
// laid out in the fixed 560-unit box.
void Frame(cairo_t* cr, double, double) {
  auto outer = [](cairo_t* c) { RoundedRect(c, 0, 0, kFrame, kFrame, 26); };
  outer(cr);
  LinearSource(cr, 0, 0, kFrame, kFrame, {Lighter(Hex(palette::Wood), 0.12), Hex(palette::Wood), Darker(Hex(palette::Wood), 0.15)});
  cairo_fill(cr);
  cairo_save(cr);
  // Filling used up the path, so the outline is built again, now as a clip that keeps the grain
  // from spilling past the rounded corners. The restore below is what lifts the clip.
  outer(cr);
  cairo_clip(cr);
  WoodGrain(cr, kFrame, kBorder + 2, 11, false);
  // Moves only the drawing origin, to y = 528; the clip already set stays where it was. The second
  // strip therefore lies along the bottom edge.
  cairo_translate(cr, 0, kFrame - kBorder - 2);
  WoodGrain(cr, kFrame, kBorder + 2, 12, false);
  cairo_restore(cr);
  cairo_save(cr);
  // Both side rails form one clip. The vertical grain is drawn over the whole box and only the
  // parts within the two 30-unit strips remain.
  cairo_rectangle(cr, 0, kBorder, kBorder, kFrame - 2 * kBorder);
  cairo_rectangle(cr, kFrame - kBorder, kBorder, kBorder, kFrame - 2 * kBorder);
  cairo_clip(cr);
  WoodGrain(cr, kFrame, kFrame, 13, true);
  cairo_restore(cr);
  // Bevel: the lit upper-left edge in the highlight colour, the lower-right edge in shade.
  cairo_save(cr);
  outer(cr);
  cairo_clip(cr);
  // A 5-unit stroke centred 1.5 units inside the edge would reach from 1 unit outside to 4 inside;
  // the clip trims the outer part so the silhouette stays sharp.
  RoundedRect(cr, 1.5, 1.5, kFrame - 3, kFrame - 3, 25);
  LinearSource(cr, 0, 0, kFrame, kFrame, {Hex(palette::WoodEdge), WithAlpha(Hex(palette::WoodEdge), 0.4), Darker(Hex(palette::Wood), 0.5)});
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Mitred joints where the four frame pieces meet.
  for (const auto& [ox, oy, ix, iy] : {std::array<double, 4>{4, 4, kBorder, kBorder},
                                       std::array<double, 4>{kFrame - 4, 4, kFrame - kBorder, kBorder},
                                       std::array<double, 4>{4, kFrame - 4, kBorder, kFrame - kBorder},
                                       std::array<double, 4>{kFrame - 4, kFrame - 4, kFrame - kBorder, kFrame - kBorder}}) {
    // Each move starts a separate line, so the single stroke after the loop draws all four joints.
    cairo_move_to(cr, ox, oy);
    cairo_line_to(cr, ix, iy);
  }
  SetColour(cr, Darker(Hex(palette::Wood), 0.45));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Cells(cr);
  // This must be the same rectangle as the tray in Cells, since it draws the rim on that edge. Its
  // gradient runs dark to light, the reverse of the outer bevel, which makes the middle look
  // sunken.
  RoundedRect(cr, kBorder - 2, kBorder - 2, 5 * kCell + 4, 5 * kCell + 4, 10);
  LinearSource(cr, kBorder, kBorder, kFrame - kBorder, kFrame - kBorder,
               {Darker(Hex(palette::Wood), 0.5), WithAlpha(Hex(palette::WoodEdge), 0.5), Hex(palette::WoodEdge)});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The centres sit halfway across the 30-unit border, at 15 and 545. That is on the mitred
  // joints, so the bolts come last to cover them.
  for (const double x : {kBorder / 2, kFrame - kBorder / 2}) {
    for (const double y : {kBorder / 2, kFrame - kBorder / 2}) Bolt(cr, x, y, 7);
  }
}

// Floor: fills the box asked; a stone ledge with a mossy top edge, shadow underneath.
void Floor(cairo_t* cr, double w, double h) {
  // All heights are fractions of the box: with h = 100 the slab runs from 12 to 86, which leaves
  // 14 units below for the shadow.
  const double top = h * 0.12, bottom = h * 0.86, radius = h * 0.12;
  auto slab = [&](cairo_t* c) { RoundedRect(c, w * 0.01, top, w * 0.975, bottom - top, radius); };
  SoftShadow(cr, slab, h * 0.05, w * 0.006, h * 0.07, Hex(0x000000, 0.35));
  slab(cr);
  LinearSource(cr, 0, top, 0, bottom, {Hex(0xD9CBB0), Hex(0xB7A68A), Hex(0x8C7B62)});
  cairo_fill(cr);
  cairo_save(cr);
  slab(cr);
  cairo_clip(cr);
  // Stone joints: six blocks along, a staggered seam halfway down.
  const double mid = (top + bottom) / 2;
  SetColour(cr, Hex(0x6E5E48, 0.7));
  // Joints are 2.5% of the height, but at least one unit wide, a limit that applies below h = 40.
  cairo_set_line_width(cr, std::max(1.0, h * 0.025));
  cairo_move_to(cr, 0, mid);
  cairo_line_to(cr, w, mid);
  cairo_stroke(cr);
  for (int i = 1; i < 6; ++i) {
    cairo_move_to(cr, w * i / 6, top);
    cairo_line_to(cr, w * i / 6, mid);
    cairo_move_to(cr, w * (i - 0.5) / 6, mid);
    cairo_line_to(cr, w * (i - 0.5) / 6, bottom);
  }
  // The loop stops at i = 5, so the sixth lower seam is added here. With w = 600 the upper seams
  // stand at 100 to 500 and the lower ones at 50 to 550, half a block apart.
  cairo_move_to(cr, w * 5.5 / 6, mid);
  cairo_line_to(cr, w * 5.5 / 6, bottom);
  cairo_stroke(cr);
  Noise noise(21);
  for (int i = 0; i < 60; ++i) {
    Circle(cr, noise.Range(0, w), noise.Range(top, bottom), noise.Range(0.5, 1.6) * h / 60);
    SetColour(cr, Hex(noise.Next() > 0.5 ? 0xFFFFFF : 0x5A4A38, 0.18));
    cairo_fill(cr);
  }
  // Moss along the top, where the board rests.
  cairo_move_to(cr, 0, top);
  // The moss hangs between 0.03 and 0.11 of the height below the top edge. The sine takes x / h,
  // so the ripples grow with the ledge instead of getting denser.
  for (double x = 0; x <= w; x += h * 0.08) cairo_line_to(cr, x, top + h * (0.07 + 0.04 * std::sin(x * 0.9 / h * 6)));
  cairo_line_to(cr, w, top - 1);
  cairo_line_to(cr, 0, top - 1);
  cairo_close_path(cr);
  LinearSource(cr, 0, top, 0, top + h * 0.12, {Hex(palette::HillFar), Hex(palette::HillNear)});
  cairo_fill(cr);
  cairo_restore(cr);
  // The outline waits until the clip is gone; inside it, the outer half of the stroke would be cut
  // away.
  slab(cr);
  SetColour(cr, Hex(0x4A3E2E));
  cairo_set_line_width(cr, std::max(1.0, h * 0.03));
  cairo_stroke(cr);
}

// Notch design box 100 x 100: a rounded arrow pointing down, into the board.
void NotchPath(cairo_t* cr) {
  // The shape keeps to about 14..86 across and 14..87 down, which leaves a margin in the 100-unit
  // box for the glow and shadow around it.
  cairo_move_to(cr, 24, 14);
  cairo_line_to(cr, 76, 14);
  cairo_curve_to(cr, 84, 14, 86, 22, 86, 28);
  cairo_line_to(cr, 86, 44);
  cairo_line_to(cr, 56, 84);
  cairo_curve_to(cr, 53, 88, 47, 88, 44, 84);
  cairo_line_to(cr, 14, 44);
  cairo_line_to(cr, 14, 28);
  cairo_curve_to(cr, 14, 22, 16, 14, 24, 14);
  cairo_close_path(cr);
}

void Notch(cairo_t* cr, bool glow) {
  const Colour body = glow ? Hex(palette::Good) : Hex(palette::WoodEdge);
  // The glow is painted first so that the shadow and the body lie over it and only its outer part
  // shows.
  if (glow) Glow(cr, NotchPath, 8, Hex(0xFFF4B0, 0.95));
  SoftShadow(cr, NotchPath, 3, 2, 3, Hex(0x000000, 0.35));
  NotchPath(cr);
  LinearSource(cr, 0, 14, 0, 88, {Lighter(body, 0.35), body, Darker(body, 0.2)});
  FillOutlined(cr, glow ? Darker(body, 0.55) : Hex(0x4A2E14), 3);
  // An inner chevron, so the direction reads even when small.
  cairo_move_to(cr, 32, 36);
  cairo_line_to(cr, 50, 60);
  cairo_line_to(cr, 68, 36);
  SetColour(cr, glow ? Hex(0xFFFFFF) : Lighter(body, 0.55));
  cairo_set_line_width(cr, 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

void AddBoardSprites(SpriteList& list) {
  list.push_back({"Board/Frame", kFrame, kFrame, Frame});
  list.push_back({"Board/Floor", 0, 0, Floor});
  // The wrapper fixes the glow flag and drops the size, which the 100 x 100 design box already
  // settles.
  list.push_back({"Slot/Notch", 100, 100, [](cairo_t* cr, double, double) { Notch(cr, false); }});
  list.push_back({"Slot/NotchGlow", 100, 100, [](cairo_t* cr, double, double) { Notch(cr, true); }});
}

}  // namespace mb::art
