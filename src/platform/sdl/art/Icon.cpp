// The program's icon: the laughing monkey over the lagoon with a gem, bold enough for 48 px.

#include "platform/sdl/art/Catalogue.h"
#include "platform/sdl/art/Characters.h"
#include "platform/sdl/art/Paint.h"

namespace mb::art {

namespace {

void Icon(cairo_t* cr, double, double) {
  // The plate spans 4 to 94 across and 3 to 93 down, which leaves more room at the lower right for
  // the shadow.
  auto plate = [](cairo_t* c) { RoundedRect(c, 4, 3, 90, 90, 20); };
  SoftShadow(cr, plate, 2.5, 1.5, 2.5, Hex(0x000000, 0.4));
  cairo_save(cr);
  plate(cr);
  // Sky, hill, water and head are all cut to the rounded plate by this clip, so they can be drawn
  // past its edges.
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 100, 100);
  LinearSource(cr, 0, 3, 0, 70, {Hex(palette::SkyTop), Hex(palette::SkyHorizon)});
  cairo_fill(cr);
  cairo_move_to(cr, 0, 74);
  cairo_curve_to(cr, 30, 64, 60, 70, 100, 66);
  cairo_line_to(cr, 100, 100);
  cairo_line_to(cr, 0, 100);
  cairo_close_path(cr);
  SetColour(cr, Hex(palette::HillNear));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 84, 100, 16);
  SetColour(cr, Hex(palette::Lagoon));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 47, 60);
  // At 0.42 the head covers about 67 x 55 units, leaving sky above it.
  cairo_scale(cr, 0.42, 0.42);
  HappyMonkeyHead(cr, 0, 0);
  cairo_restore(cr);
  cairo_restore(cr);
  // A gem in the corner, the most precious block.
  cairo_move_to(cr, 68, 12);
  cairo_line_to(cr, 84, 12);
  cairo_line_to(cr, 90, 20);
  cairo_line_to(cr, 76, 38);
  cairo_line_to(cr, 62, 20);
  cairo_close_path(cr);
  LinearSource(cr, 62, 12, 90, 38, {Hex(0xC8F0FF), Hex(0x38C6F4), Hex(0x1A8AB8)});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOutlined(cr, Hex(palette::Outline), 2.2);
  // The border comes last, after the clip is gone, so its full width shows and it covers the cut
  // edge of the scene.
  plate(cr);
  SetColour(cr, Hex(palette::Outline));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

}  // namespace

void AddIconSprites(SpriteList& list) { list.push_back({"App/Icon", 100, 100, Icon}); }

}  // namespace mb::art
