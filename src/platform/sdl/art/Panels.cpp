// UI pieces: panels, buttons, name plates, badges, the lead track, timer and bubble.

#include <algorithm>
#include <cmath>

#include "platform/sdl/art/Catalogue.h"
#include "platform/sdl/art/Paint.h"

namespace mb::art {

namespace {

// Box-shaped UI pieces fill the box asked; the body leaves a margin at the lower right for the
// drop shadow (light from the upper left).
struct Body {
  // The shadow field is the margin's basic size; blurs, offsets and several line widths are taken
  // as fractions of it, so they scale with the piece.
  double x, y, w, h, radius, shadow;
};

// For 200 x 100 the margin m is 7, so the body starts at (2.45, 1.75) and measures 191.25 x 91.25.
// That leaves 6.3 on the right and 7 below for the shadow, and a radius of about 22.8. The radius
// is set last because it depends on the reduced size, and it stops growing at 24.
Body BodyIn(double w, double h) {
  const double m = std::max(2.0, std::min(w, h) * 0.07);
  Body b{m * 0.35, m * 0.25, w - m * 1.25, h - m * 1.25, 0, m};
  b.radius = std::min(24.0, 0.25 * std::min(b.w, b.h));
  return b;
}

void BodyPath(cairo_t* cr, const Body& b) { RoundedRect(cr, b.x, b.y, b.w, b.h, b.radius); }

// The drop shadow of a see-through body falls only outside it, so the scene shows through evenly.
void ShadowOutside(cairo_t* cr, const Body& b, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  BodyPath(cr, b);
  // With the even-odd rule a point inside both the box and the body counts twice and drops out,
  // which leaves only the ring around the body as the clip. The body path must therefore be added
  // to the rectangle's path, not replace it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  SoftShadow(cr, [&](cairo_t* c) { BodyPath(c, b); }, b.shadow * 0.45, b.shadow * 0.25, b.shadow * 0.45,
             Hex(0x1D3D6B, 0.35));
  // Brings back the caller's clip and fill rule; without it the body drawn next would be clipped
  // away.
  cairo_restore(cr);
}

void Panel(cairo_t* cr, double w, double h) {
  const Body b = BodyIn(w, h);
  ShadowOutside(cr, b, w, h);
  BodyPath(cr, b);
  // Nearly opaque: buttons beneath must not show through a panel's text.
  SetColour(cr, Hex(palette::PanelCream, 0.99));
  // The path is kept so that the border can be stroked along the same edge.
  cairo_fill_preserve(cr);
  SetColour(cr, Hex(0xE3CFA8, 0.95));
  cairo_set_line_width(cr, std::max(1.0, b.shadow * 0.12));
  cairo_stroke(cr);
  // A thin highlight just inside the top edge.
  const double inset = std::max(1.5, b.shadow * 0.18);
  // Taking the inset off the radius as well keeps the highlight's corners concentric with the
  // border's. Its gradient fades to nothing at the bottom, so the line shows mainly along the top.
  RoundedRect(cr, b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset, b.radius - inset);
  LinearSource(cr, 0, b.y, 0, b.y + b.h, {Hex(0xFFFFFF, 0.9), Hex(0xFFFFFF, 0.0)});
  cairo_set_line_width(cr, std::max(1.0, b.shadow * 0.08));
  cairo_stroke(cr);
}

enum class ButtonLook { Normal, Hover, Pressed, Disabled };

// Drawn as a dark base with a lighter face on it that is shorter by the lip, so the base shows
// below as the button's thickness. Pressing moves only the face: at 400 x 128 the lip is about
// 10.5 and the face drops 5, leaving about half the lip in view.
void Button(cairo_t* cr, double w, double h, ButtonLook look) {
  const Body b = BodyIn(w, h);
  const double lip = std::max(2.0, b.h * 0.09);
  // Bounded by the lip so that the face cannot slide past the bottom of its base.
  const double press = look == ButtonLook::Pressed ? std::min(4.0 * h / 128.0 + 1, lip) : 0;
  const Colour face = look == ButtonLook::Hover ? Lighter(Hex(palette::Good), 0.08)
                      : look == ButtonLook::Disabled ? Mix(Hex(palette::Good), Hex(0xC8C8C8), 0.35)
                                                     : Hex(palette::Good);
  // The layers are gathered in a group and faded once at the end. Fading each by itself would let
  // the base and shadow show through the face.
  if (look == ButtonLook::Disabled) cairo_push_group(cr);
  // A pressed button casts a smaller, closer shadow, as if it lay nearer the surface.
  const double shadowScale = look == ButtonLook::Pressed ? 0.45 : 1.0;
  Body faceBox = b;
  faceBox.h -= lip;
  faceBox.y += press;
  SoftShadow(cr, [&](cairo_t* c) { BodyPath(c, b); }, b.shadow * 0.4 * shadowScale, b.shadow * 0.25 * shadowScale,
             b.shadow * 0.45 * shadowScale, Hex(0x1D3D6B, 0.4));
  BodyPath(cr, b);
  SetColour(cr, Darker(face, 0.3));
  FillOutlined(cr, Hex(palette::Outline, 0.85), std::max(0.8, b.shadow * 0.07));
  BodyPath(cr, faceBox);
  LinearSource(cr, 0, faceBox.y, 0, faceBox.y + faceBox.h, {Lighter(face, 0.35), face, Darker(face, 0.06)});
  cairo_fill(cr);
  // The gloss over the upper half of the face.
  const double g = std::max(2.0, faceBox.h * 0.12);
  // With g at 12 % of the face's height, the gloss ends at 0.072 + 0.42, about 49 % down, just
  // inside its gradient, which runs to 50 %.
  RoundedRect(cr, faceBox.x + g, faceBox.y + g * 0.6, faceBox.w - 2 * g, faceBox.h * 0.42, faceBox.radius * 0.7);
  LinearSource(cr, 0, faceBox.y, 0, faceBox.y + faceBox.h * 0.5, {Hex(0xFFFFFF, 0.6), Hex(0xFFFFFF, 0.1)});
  cairo_fill(cr);
  if (look == ButtonLook::Disabled) {
    // Has to run under the same condition as the push above, or the group stack would be left
    // unbalanced.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.5);
  }
}

void Plate(cairo_t* cr, double w, double h, std::uint32_t accent) {
  const Body b = BodyIn(w, h);
  const Colour a = Hex(accent);
  ShadowOutside(cr, b, w, h);
  BodyPath(cr, b);
  SetColour(cr, Hex(palette::PanelCream, 0.95));
  cairo_fill(cr);
  // The name band across the top, in the player's colour.
  cairo_save(cr);
  // Clipping to the body gives the square-cornered band the plate's rounded top corners.
  BodyPath(cr, b);
  cairo_clip(cr);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h * 0.38);
  LinearSource(cr, 0, b.y, 0, b.y + b.h * 0.38, {Lighter(a, 0.2), a, Darker(a, 0.12)});
  cairo_fill(cr);
  cairo_rectangle(cr, b.x, b.y + b.h * 0.38, b.w, std::max(1.0, b.h * 0.02));
  SetColour(cr, Darker(a, 0.35));
  cairo_fill(cr);
  cairo_restore(cr);
  // The border comes after the restore so that its outer half is not clipped off, and it covers
  // the edges of the band.
  BodyPath(cr, b);
  SetColour(cr, Darker(a, 0.25));
  cairo_set_line_width(cr, std::max(1.5, b.h * 0.035));
  cairo_stroke(cr);
}

// Works in a fixed 100 x 100 design box, so the size passed in is ignored. The centre sits at 48
// rather than 50 to leave more room for the shadow at the lower right.
void Rosette(cairo_t* cr, double, double) {
  const double cx = 48, cy = 48;
  auto scallops = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    for (int i = 0; i <= 64; ++i) {
      const double t = i * 2 * M_PI / 64;
      // The cosine makes 16 scallops over 64 steps, four points each: radius 43.5, 40, 36.5, 40.
      // More scallops would need more steps to keep their shape.
      const double r = 40 + 3.5 * std::cos(16 * t);
      cairo_line_to(c, cx + r * std::cos(t), cy + r * std::sin(t));
    }
    cairo_close_path(c);
  };
  SoftShadow(cr, scallops, 3, 2, 3, Hex(0x000000, 0.35));
  scallops(cr);
  LinearSource(cr, 10, 10, 90, 90, {Lighter(Hex(palette::Good), 0.3), Hex(palette::Good), Hex(0xE0A800)});
  FillOutlined(cr, Hex(palette::Outline), 2.5);
  Circle(cr, cx, cy, 29);
  SetColour(cr, Hex(0xC98A00));
  cairo_set_line_width(cr, 3);
  // The disc filled next covers the inner half of this stroke, so 1.5 units of ring remain
  // visible.
  cairo_stroke_preserve(cr);
  LinearSource(cr, cx, cy - 29, cx, cy + 29, {Hex(0xFFFFFF), Hex(palette::PanelCream), Hex(0xF3E2C0)});
  cairo_fill(cr);
}

void LeadTrack(cairo_t* cr, double w, double h) {
  // The radius is half the track's height, which makes the ends full half circles: for h = 100, th
  // is 84 and r is 42.
  const double r = h * 0.42, x = h * 0.06, y = h * 0.08, tw = w - h * 0.14, th = h * 0.84;
  auto track = [&](cairo_t* c) { RoundedRect(c, x, y, tw, th, r); };
  SoftShadow(cr, track, h * 0.06, h * 0.03, h * 0.06, Hex(0x000000, 0.3));
  track(cr);
  SetColour(cr, Hex(0x5A3A1A));
  cairo_fill(cr);
  const double in = th * 0.16;
  // Shrinking the radius by the same inset keeps the groove's ends half round too: 57.12 high with
  // a radius of 28.56 at h = 100.
  auto groove = [&](cairo_t* c) { RoundedRect(c, x + in, y + in, tw - 2 * in, th - 2 * in, r - in); };
  groove(cr);
  LinearSource(cr, x, 0, x + tw, 0,
               {Hex(palette::Local), Lighter(Hex(palette::Local), 0.55), Hex(palette::PanelCream),
                Lighter(Hex(palette::Remote), 0.55), Hex(palette::Remote)});
  cairo_fill(cr);
  // The rope's twist, faint diagonal strands along the groove.
  cairo_save(cr);
  groove(cr);
  cairo_clip(cr);
  // Each strand leans left by the track's height on its way down, so the loop runs that much past
  // the right end to cover the lower right corner. The clip trims what sticks out.
  for (double sx = x; sx < x + tw + th; sx += th * 0.35) {
    cairo_move_to(cr, sx, y);
    cairo_line_to(cr, sx - th, y + th);
  }
  SetColour(cr, Hex(0x5A3A1A, 0.16));
  cairo_set_line_width(cr, std::max(1.0, th * 0.08));
  cairo_stroke(cr);
  cairo_restore(cr);
  InnerShadow(cr, groove, th * 0.1, th * 0.04, th * 0.08, Hex(0x000000, 0.45));
  // The middle mark reaches halfway into the rim above and below the groove, and is drawn after
  // the inner shadow so that it stays bright.
  cairo_move_to(cr, w / 2, y + in * 0.5);
  cairo_line_to(cr, w / 2, y + th - in * 0.5);
  SetColour(cr, Hex(0xFFFFFF, 0.95));
  cairo_set_line_width(cr, std::max(1.5, h * 0.08));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void LeadMarker(cairo_t* cr, double, double) {
  auto knob = [](cairo_t* c) { Circle(c, 48, 47, 38); };
  SoftShadow(cr, knob, 4, 2.5, 4, Hex(0x000000, 0.4));
  knob(cr);
  LinearSource(cr, 15, 10, 80, 85, {Hex(0xFFFFFF), Hex(palette::PanelCream), Hex(0xE8D5B0)});
  FillOutlined(cr, Hex(palette::Outline), 3);
  Circle(cr, 48, 47, 31);
  SetColour(cr, Hex(0xE0A800));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The star's centre lies 2 below the knob's. An upright five-pointed star reaches 21 up but only
  // about 17 down, so from 49 it spans 28 to 66, which is centred on the knob's 47.
  StarPath(cr, 48, 49, 21, 9.5);
  LinearSource(cr, 30, 28, 66, 70, {Lighter(Hex(palette::Good), 0.3), Hex(palette::Good), Hex(0xE0A800)});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOutlined(cr, Hex(palette::Outline), 1.8);
}

void TurnArrow(cairo_t* cr, double, double) {
  auto arrow = [](cairo_t* c) {
    cairo_move_to(c, 10, 38);
    cairo_line_to(c, 52, 38);
    cairo_line_to(c, 52, 18);
    cairo_line_to(c, 90, 50);
    cairo_line_to(c, 52, 82);
    cairo_line_to(c, 52, 62);
    cairo_line_to(c, 10, 62);
    cairo_close_path(c);
  };
  SoftShadow(cr, arrow, 3, 2, 3, Hex(0x000000, 0.35));
  arrow(cr);
  LinearSource(cr, 0, 18, 0, 82, {Hex(0xFFFFFF), Hex(0xF2F2F2), Hex(0xC8C8C8)});
  // Set before the outline is drawn, so that the arrow's sharp corners do not grow long mitred
  // points.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOutlined(cr, Hex(palette::Outline), 3);
}

void Timer(cairo_t* cr, double, double) {
  const double cx = 48, cy = 53, r = 38;
  // Case and knob form one shape here so that they cast a single shadow; they are painted
  // separately below.
  auto body = [&](cairo_t* c) {
    Circle(c, cx, cy, r);
    RoundedRect(c, cx - 8, 4, 16, 14, 4);
  };
  SoftShadow(cr, body, 3.5, 2.5, 3.5, Hex(0x000000, 0.35));
  // The knob goes first because it ends at y = 18 while the case begins at 53 - 38 = 15; the case
  // then covers the overlap.
  RoundedRect(cr, cx - 8, 4, 16, 14, 4);
  LinearSource(cr, cx - 8, 0, cx + 8, 0, {Hex(0xE8A85A), Hex(palette::WoodEdge), Hex(palette::Wood)});
  FillOutlined(cr, Hex(palette::Outline), 2.2);
  Circle(cr, cx, cy, r);
  LinearSource(cr, cx - r, cy - r, cx + r, cy + r, {Hex(palette::WoodEdge), Hex(palette::Wood), Darker(Hex(palette::Wood), 0.3)});
  FillOutlined(cr, Hex(palette::Outline), 2.5);
  Circle(cr, cx, cy, r - 7);
  RadialSource(cr, cx - 8, cy - 10, 2, r, {Hex(0xFFFFFF), Hex(palette::PanelCream), Hex(0xEADBBE)});
  cairo_fill(cr);
  InnerShadow(cr, [&](cairo_t* c) { Circle(c, cx, cy, r - 7); }, 2.5, 1.5, 2, Hex(0x000000, 0.4));
  for (int i = 0; i < 12; ++i) {
    // Marks stand 30 degrees apart and end at radius 29, inside the face's 31. Every third one
    // starts at 24 instead of 26.5, making it twice as long.
    const double a = i * M_PI / 6, inner = i % 3 == 0 ? r - 14 : r - 11.5;
    cairo_move_to(cr, cx + inner * std::cos(a), cy + inner * std::sin(a));
    cairo_line_to(cr, cx + (r - 9) * std::cos(a), cy + (r - 9) * std::sin(a));
  }
  SetColour(cr, Hex(palette::Ink, 0.55));
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Bubble(cairo_t* cr, double w, double h) {
  const Body full = BodyIn(w, h);
  Body b = full;
  // The rounded part takes 78 % of the body's height and the tail's tip reaches down to the full
  // height, so the whole bubble stays within the usual margins.
  b.h = full.h * 0.78;
  // Tall bubbles go beyond BodyIn's limit of 24: a rounded part 200 high gets a radius of 60.
  b.radius = std::min(b.h * 0.45, std::max(b.radius, b.h * 0.3));
  // On a wide bubble the height sets the limit, which keeps the tail near the left corner instead
  // of letting it drift inwards with the width.
  const double tailX = b.x + std::min(b.w * 0.2, b.h * 0.6);
  auto shape = [&](cairo_t* c) {
    BodyPath(c, b);
    cairo_new_sub_path(c);
    // The tail starts one unit above the lower edge so that no gap opens between it and the body.
    cairo_move_to(c, tailX, b.y + b.h - 1);
    cairo_line_to(c, tailX - b.h * 0.12, full.y + full.h);
    cairo_line_to(c, tailX + b.h * 0.32, b.y + b.h - 1);
    cairo_close_path(c);
  };
  SoftShadow(cr, shape, full.shadow * 0.4, full.shadow * 0.25, full.shadow * 0.4, Hex(0x1D3D6B, 0.35));
  shape(cr);
  SetColour(cr, Hex(palette::Ink));
  cairo_set_line_width(cr, std::max(2.0, b.h * 0.05));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Stroked before filling, so the fill covers the inner half of the ink line and the outer half
  // remains as the outline.
  cairo_stroke_preserve(cr);
  LinearSource(cr, 0, b.y, 0, b.y + b.h, {Hex(0xFFFFFF), Hex(0xF6F1E8)});
  cairo_fill(cr);
}

}  // namespace

// Pieces listed with 0 x 0 are drawn in the size asked for and work out their own proportions.
// Those with 100 x 100 use fixed coordinates that are scaled to fit, so changing that box means
// changing the numbers in their functions.
void AddPanelSprites(SpriteList& list) {
  list.push_back({"UI/Panel", 0, 0, Panel});
  // The lambdas supply the look or accent that the common drawing signature has no room for.
  list.push_back({"UI/Button", 0, 0, [](cairo_t* cr, double w, double h) { Button(cr, w, h, ButtonLook::Normal); }});
  list.push_back({"UI/Button/Hover", 0, 0, [](cairo_t* cr, double w, double h) { Button(cr, w, h, ButtonLook::Hover); }});
  list.push_back(
      {"UI/Button/Pressed", 0, 0, [](cairo_t* cr, double w, double h) { Button(cr, w, h, ButtonLook::Pressed); }});
  list.push_back(
      {"UI/Button/Disabled", 0, 0, [](cairo_t* cr, double w, double h) { Button(cr, w, h, ButtonLook::Disabled); }});
  list.push_back({"UI/Plate/Local", 0, 0, [](cairo_t* cr, double w, double h) { Plate(cr, w, h, palette::Local); }});
  list.push_back({"UI/Plate/Remote", 0, 0, [](cairo_t* cr, double w, double h) { Plate(cr, w, h, palette::Remote); }});
  list.push_back({"UI/LevelBadge", 100, 100, Rosette});
  list.push_back({"UI/LeadTrack", 0, 0, LeadTrack});
  list.push_back({"UI/LeadMarker", 100, 100, LeadMarker});
  list.push_back({"UI/TurnArrow", 100, 100, TurnArrow});
  list.push_back({"UI/Timer", 100, 100, Timer});
  list.push_back({"UI/Bubble", 0, 0, Bubble});
}

}  // namespace mb::art
