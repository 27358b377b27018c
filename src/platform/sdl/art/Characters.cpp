// The two monkeys at their crank, in their four animation states, four frames each.
//
// One figure drawn from a pose (lift, lean, hand positions, crank angle, mood); the states are
// tables of poses. The local monkey stands left of its crank and faces right; the opponent's is
// its mirror image, so both face the lead track between them.

#include <cmath>
#include <string>

#include "platform/sdl/art/Catalogue.h"
#include "platform/sdl/art/Characters.h"
#include "platform/sdl/art/Paint.h"

namespace mb::art {

namespace {

// Design box 300 x 400; the ground line is y = 388.
constexpr double kGround = 388;
// The handle circles this hub, reaching x 202..278 and y 224..300.
constexpr double kHubX = 240, kHubY = 262, kCrankRadius = 38;
// Legs, tail, body, shoulders and head are all placed from this point, and the upper body leans
// about it. Moving it moves the monkey but not the crank or the hand positions written out in the
// poses.
constexpr double kHipX = 128, kHipY = 330;
constexpr double kOutline = 3;

struct Pt {
  double x, y;
};

// With y growing downwards, a positive angle turns clockwise on screen. A point 100 above the
// pivot turned by 0.1 lands about 10 to the right and 99.5 above, which is why a positive lean
// tips towards the crank.
Pt Rotate(Pt p, Pt pivot, double angle) {
  const double c = std::cos(angle), s = std::sin(angle), dx = p.x - pivot.x, dy = p.y - pivot.y;
  return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

enum class Mood { Effort, Calm, Joy, Sad };

// Hand positions are absolute points in the design box. Figure moves shoulders and head by lift
// and lean but uses the hands as given, so a pose that jumps has to work the lift into its hands
// itself.
struct Pose {
  // Counted upwards, so drawing code subtracts it from y. A negative value sinks the figure.
  double lift = 0;      // the whole figure up (a jump)
  double squash = 1;    // body height factor (breathing, crouching)
  double lean = 0;      // upper body turned about the hips, radians, positive towards the crank
  double headDrop = 0;  // head sunk into the shoulders
  Pt backHand{0, 0}, frontHand{0, 0};
  double crankAngle = M_PI;  // where the handle stands, radians (0 = right, pi/2 = down)
  Mood mood = Mood::Calm;
  bool blink = false;
  bool feetTucked = false;
};

// LitSide gives the sign of the light's x offset before mirroring. For the opponent the body
// highlight starts at x = 128 + 40 = 168, which the flip to 300 - x puts at 132, left of its body
// centre at 172.
struct Look {
  Colour fur, face;
  bool remote;
  // The opponent is drawn mirrored; its shading is mirrored back so the light stays upper left.
  double LitSide() const { return remote ? 1 : -1; }
};

Colour Ink() { return Hex(palette::Outline); }

// The control point is moved sideways from the middle by bend, and the sign chooses the side. From
// (0, 0) to (100, 0) with bend 16 it is (50, 16); as both controls coincide, the curve itself
// passes through (50, 12).
void Limb(cairo_t* cr, Pt from, Pt to, double bend, double width, Colour c) {
  const double mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2;
  // The tiny addend keeps the divisions below from being by zero when both ends are the same
  // point.
  const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy) + 1e-9;
  const Pt ctrl{mx - dy / len * bend, my + dx / len * bend};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, from.x, from.y);
  cairo_curve_to(cr, ctrl.x, ctrl.y, ctrl.x, ctrl.y, to.x, to.y);
  SetColour(cr, Ink());
  cairo_set_line_width(cr, width + 2 * kOutline);
  // The path is kept so that the coloured stroke can run over the wider ink one. A limb 18 wide
  // gets 24 of ink, which leaves a 3-unit outline on each side.
  cairo_stroke_preserve(cr);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void Hand(cairo_t* cr, Pt at, const Look& look) {
  Circle(cr, at.x, at.y, 11);
  SetColour(cr, look.face);
  FillOutlined(cr, Ink(), kOutline);
}

// The crank arm and the poses that grip the handle share this, so hand and knob meet at any angle:
// 0 gives (278, 262) and pi/2 gives (240, 300).
Pt HandlePoint(double angle) { return {kHubX + kCrankRadius * std::cos(angle), kHubY + kCrankRadius * std::sin(angle)}; }

// Only the fixed post and the drum are drawn here, behind the monkey. The arm is left to CrankArm
// because it has to lie in front of the head and body.
void CrankStand(cairo_t* cr, const Look& look, const Pose& pose) {
  const double l = look.LitSide();
  // Post and foot plank.
  RoundedRect(cr, kHubX - 11, kHubY, 22, kGround - kHubY, 4);
  // The gradient's ends swap with the light: for the local figure it starts at the post's left
  // edge, x = 229, and for the mirrored one at 251.
  LinearSource(cr, kHubX - 11 * -l, 0, kHubX + 11 * -l, 0, {Hex(palette::WoodEdge), Hex(palette::Wood), Darker(Hex(palette::Wood), 0.3)});
  FillOutlined(cr, Ink(), kOutline);
  RoundedRect(cr, kHubX - 36, kGround - 12, 72, 14, 5);
  SetColour(cr, Hex(palette::Wood));
  FillOutlined(cr, Ink(), kOutline);
  // The drum with the indicator's rope wound on it, turning with the crank.
  Circle(cr, kHubX, kHubY, 26);
  LinearSource(cr, kHubX + 26 * l, kHubY - 26, kHubX - 26 * l, kHubY + 26, {Hex(0xF0DDB0), Hex(0xD9BE88), Hex(0xA88A58)});
  FillOutlined(cr, Ink(), kOutline);
  // Each line crosses the whole drum, so four of them at 45 degrees make eight spokes.
  for (int i = 0; i < 4; ++i) {
    const double a = pose.crankAngle + i * M_PI / 4;
    cairo_move_to(cr, kHubX + 20 * std::cos(a), kHubY + 20 * std::sin(a));
    cairo_line_to(cr, kHubX - 20 * std::cos(a), kHubY - 20 * std::sin(a));
  }
  SetColour(cr, Hex(0x8A6A40, 0.8));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The rope leaves the drum towards the track (off the picture's edge).
  cairo_move_to(cr, kHubX + 4, kHubY - 25);
  cairo_curve_to(cr, kHubX + 30, kHubY - 40, kHubX + 50, kHubY - 50, 300, kHubY - 60);
  SetColour(cr, Ink());
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0xE6CC98));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// The hub cap and the knob are drawn after the bar to hide its two ends.
void CrankArm(cairo_t* cr, const Pose& pose) {
  const Pt handle = HandlePoint(pose.crankAngle);
  cairo_move_to(cr, kHubX, kHubY);
  cairo_line_to(cr, handle.x, handle.y);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, Ink());
  cairo_set_line_width(cr, 12);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0x8E9AA6));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  Circle(cr, kHubX, kHubY, 7);
  SetColour(cr, Hex(0x6E7A86));
  FillOutlined(cr, Ink(), 2);
  Circle(cr, handle.x, handle.y, 9);
  SetColour(cr, Hex(palette::Bad));
  FillOutlined(cr, Ink(), 2.5);
}

// Lift is taken off every y so the tail stays with the body in a jump. The lean is not applied,
// since the tail is fixed at the hips. The second curve sets off in nearly the direction the first
// arrives, which keeps the curl free of a kink.
void Tail(cairo_t* cr, const Look& look, double lift) {
  cairo_move_to(cr, kHipX - 34, kHipY - 10 - lift);
  cairo_curve_to(cr, kHipX - 90, kHipY - 10 - lift, kHipX - 92, kHipY - 90 - lift, kHipX - 60, kHipY - 96 - lift);
  cairo_curve_to(cr, kHipX - 40, kHipY - 100 - lift, kHipX - 38, kHipY - 76 - lift, kHipX - 54, kHipY - 76 - lift);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, Ink());
  cairo_set_line_width(cr, 11 + 2 * kOutline);
  cairo_stroke_preserve(cr);
  SetColour(cr, Darker(look.fur, 0.08));
  cairo_set_line_width(cr, 11);
  cairo_stroke(cr);
}

void Legs(cairo_t* cr, const Look& look, const Pose& pose) {
  for (const double side : {-1.0, 1.0}) {
    // The hips follow the lift but not the lean, because only the upper body tips. A tucked foot
    // sits 38 below hip level instead of 46.
    const Pt hip{kHipX + side * 20, kHipY - pose.lift};
    // Tucked feet pull up under the body at the top of a jump; otherwise they stand or dangle.
    const Pt foot = pose.feetTucked ? Pt{kHipX + side * 30, kHipY + 38 - pose.lift}
                                    : Pt{kHipX + side * 24, kGround - 12 - pose.lift};
    // Multiplying the bend by side mirrors it, so both legs bow slightly inwards.
    Limb(cr, hip, foot, side * 4, 20, Darker(look.fur, 0.08));
    // The scale is in force only while the circle is added to the path, which turns it into an
    // ellipse. Restoring before the outline is stroked keeps the line equally thick all round; the
    // same pattern returns for body, eyes and muzzle.
    cairo_save(cr);
    cairo_translate(cr, foot.x + side * 6, foot.y + 4);
    cairo_scale(cr, 1.5, 0.8);
    Circle(cr, 0, 0, 11);
    cairo_restore(cr);
    SetColour(cr, look.face);
    FillOutlined(cr, Ink(), kOutline);
  }
}

// Draws the body as if standing upright on the ground; Figure sets the transform that lifts and
// leans it.
void Body(cairo_t* cr, const Look& look, const Pose& pose) {
  // The centre drops as the body flattens, so the lower edge hardly moves: it is at 346 for squash
  // 1 and 344.4 for 0.9. Breathing and crouching therefore show at the top.
  const double cy = kHipY - 40 * pose.squash;
  cairo_save(cr);
  cairo_translate(cr, kHipX, cy);
  cairo_scale(cr, 1, pose.squash);
  cairo_save(cr);
  cairo_scale(cr, 46, 56);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  LinearSource(cr, 40 * look.LitSide(), -50, -40 * look.LitSide(), 50, {Lighter(look.fur, 0.2), look.fur, Darker(look.fur, 0.18)});
  FillOutlined(cr, Ink(), kOutline);
  cairo_save(cr);
  cairo_translate(cr, 6, 10);
  cairo_scale(cr, 28, 36);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  SetColour(cr, look.face);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Eye(cairo_t* cr, double x, double y, const Pose& pose, double lookX, double lookY) {
  // Blinking wins over the mood, and a joyful eye is a closed arc. Both return early, so the look
  // offsets matter only for an open eye.
  if (pose.blink) {
    cairo_move_to(cr, x - 9, y + 2);
    cairo_curve_to(cr, x - 4, y + 6, x + 4, y + 6, x + 9, y + 2);
    SetColour(cr, Ink());
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    return;
  }
  if (pose.mood == Mood::Joy) {
    cairo_move_to(cr, x - 10, y + 4);
    cairo_curve_to(cr, x - 5, y - 8, x + 5, y - 8, x + 10, y + 4);
    SetColour(cr, Ink());
    cairo_set_line_width(cr, 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return;
  }
  // Effort narrows the eye from 13 to 8 units of half-height, a squint.
  const double ry = pose.mood == Mood::Effort ? 8 : 13;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 10, ry);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  SetColour(cr, Hex(0xFFFFFF));
  FillOutlined(cr, Ink(), 2);
  // The pupil has to stay inside the white. The largest offsets passed by Head fit: 3 + 5.5 is
  // below the half-width 10, and for the sad look 5 + 5.5 is below 13.
  Circle(cr, x + lookX, y + lookY, 5.5);
  SetColour(cr, Ink());
  cairo_fill(cr);
  Circle(cr, x + lookX - 2, y + lookY - 2, 1.8);
  SetColour(cr, Hex(0xFFFFFF));
  cairo_fill(cr);
}

void Brows(cairo_t* cr, double lx, double rx, double y, Mood mood) {
  if (mood != Mood::Effort && mood != Mood::Sad) return;
  const double inner = mood == Mood::Effort ? 7 : -7;  // inner ends down for effort, up for sorrow
  // The outer ends stay at y - 4 for both moods. Only the inner ends move, to y + 3 for effort or
  // y - 11 for sorrow.
  cairo_move_to(cr, lx - 11, y - 4);
  cairo_line_to(cr, lx + 9, y + inner - 4);
  cairo_move_to(cr, rx + 11, y - 4);
  cairo_line_to(cr, rx - 9, y + inner - 4);
  SetColour(cr, Ink());
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Mouth(cairo_t* cr, double x, double y, Mood mood) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (mood) {
    case Mood::Effort:
      RoundedRect(cr, x - 14, y - 6, 28, 13, 5);
      SetColour(cr, Hex(0xFFFFFF));
      FillOutlined(cr, Ink(), 2.5);
      cairo_move_to(cr, x - 13, y + 0.5);
      cairo_line_to(cr, x + 13, y + 0.5);
      for (const double tx : {x - 5.0, x + 4.0}) {
        cairo_move_to(cr, tx, y - 6);
        cairo_line_to(cr, tx, y + 7);
      }
      SetColour(cr, Ink());
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      break;
    case Mood::Calm:
      cairo_move_to(cr, x - 11, y - 3);
      cairo_curve_to(cr, x - 5, y + 5, x + 5, y + 5, x + 11, y - 3);
      SetColour(cr, Ink());
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
      break;
    case Mood::Joy:
      cairo_move_to(cr, x - 17, y - 6);
      cairo_curve_to(cr, x - 14, y + 18, x + 14, y + 18, x + 17, y - 6);
      cairo_close_path(cr);
      SetColour(cr, Hex(0x8A2430));
      FillOutlined(cr, Ink(), 2.5);
      Circle(cr, x, y + 8, 6);
      SetColour(cr, Hex(0xF07A8A));
      cairo_fill(cr);
      break;
    case Mood::Sad:
      cairo_move_to(cr, x - 11, y + 5);
      cairo_curve_to(cr, x - 5, y - 4, x + 5, y - 4, x + 11, y + 5);
      SetColour(cr, Ink());
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
      break;
  }
}

// Head draws this before the skull, so the base of the hair disappears behind it.
void Tuft(cairo_t* cr, const Look& look, double cx, double top) {
  if (look.remote) {
    // The opponent's single curl.
    cairo_move_to(cr, cx - 6, top + 4);
    cairo_curve_to(cr, cx - 10, top - 22, cx + 22, top - 24, cx + 14, top - 6);
    cairo_curve_to(cr, cx + 10, top + 2, cx + 2, top - 6, cx + 6, top - 10);
  } else {
    // The local monkey's three-spiked tuft.
    cairo_move_to(cr, cx - 16, top + 6);
    cairo_line_to(cr, cx - 12, top - 16);
    cairo_line_to(cr, cx - 3, top - 2);
    cairo_line_to(cr, cx + 2, top - 22);
    cairo_line_to(cr, cx + 8, top - 2);
    cairo_line_to(cr, cx + 18, top - 14);
    cairo_line_to(cr, cx + 16, top + 6);
    cairo_close_path(cr);
    SetColour(cr, Darker(look.fur, 0.1));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FillOutlined(cr, Ink(), kOutline);
    // The spikes are a closed shape, filled and finished here. Only the open curl goes on to the
    // two strokes below, ink first and then fur.
    return;
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, Ink());
  cairo_set_line_width(cr, 8 + 2 * kOutline);
  cairo_stroke_preserve(cr);
  SetColour(cr, Darker(look.fur, 0.1));
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
}

// The parts are stacked from back to front: ears, tuft, skull, face patch, features. Only the
// centre is moved by the pose, so the head shifts with a lean but does not tilt.
void Head(cairo_t* cr, const Look& look, const Pose& pose, Pt centre) {
  const double cx = centre.x, cy = centre.y, r = 58;
  for (const double side : {-1.0, 1.0}) {
    // The ears are centred 56 units out, just inside the skull's radius of 58, so the skull
    // painted later covers their inner halves.
    Circle(cr, cx + side * 56, cy + 2, 21);
    SetColour(cr, look.fur);
    FillOutlined(cr, Ink(), kOutline);
    Circle(cr, cx + side * 56, cy + 2, 12);
    SetColour(cr, look.face);
    cairo_fill(cr);
  }
  Tuft(cr, look, cx - 4, cy - r + 4);
  Circle(cr, cx, cy, r);
  RadialSource(cr, cx + 20 * look.LitSide(), cy - 24, 4, r * 1.2, {Lighter(look.fur, 0.25), look.fur, Darker(look.fur, 0.2)});
  FillOutlined(cr, Ink(), kOutline);
  // The face patch: two brows' worth of circles over a wide muzzle, set a little towards the crank.
  const double fx = cx + 6;
  Circle(cr, fx - 17, cy - 4, 23);
  Circle(cr, fx + 17, cy - 4, 23);
  cairo_save(cr);
  cairo_translate(cr, fx, cy + 24);
  cairo_scale(cr, 38, 25);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  SetColour(cr, look.face);
  // The two circles and the muzzle overlap within one path. The winding rule fills the overlaps;
  // the even-odd rule would leave holes there.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  // A sad monkey looks down; in the other moods the eyes turn towards the crank.
  const double lookX = pose.mood == Mood::Sad ? 1 : 3, lookY = pose.mood == Mood::Sad ? 5 : 0;
  Eye(cr, fx - 16, cy - 6, pose, lookX, lookY);
  Eye(cr, fx + 16, cy - 6, pose, lookX, lookY);
  Brows(cr, fx - 16, fx + 16, cy - 18, pose.mood);
  for (const double side : {-1.0, 1.0}) {
    Circle(cr, fx + side * 5, cy + 14, 2.6);
  }
  SetColour(cr, Ink());
  cairo_fill(cr);
  if (pose.mood == Mood::Joy || pose.mood == Mood::Effort) {
    for (const double side : {-1.0, 1.0}) Circle(cr, fx + side * 30, cy + 18, 7);
    SetColour(cr, Hex(0xFF6B7A, 0.45));
    cairo_fill(cr);
  }
  Mouth(cr, fx, cy + 30, pose.mood);
  if (pose.mood == Mood::Sad) {
    // One tear only, starting at the lower rim of the eye farther from the crank.
    cairo_move_to(cr, fx - 20, cy + 6);
    cairo_curve_to(cr, fx - 26, cy + 16, fx - 24, cy + 22, fx - 20, cy + 22);
    cairo_curve_to(cr, fx - 16, cy + 22, fx - 14, cy + 16, fx - 20, cy + 6);
    SetColour(cr, Hex(0x7FD4FF));
    FillOutlined(cr, Hex(0x1D3D6B), 1.5);
  }
}

// Little marks around the figure that make the state read at a glance.
void Accents(cairo_t* cr, const Pose& pose, int frame) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (pose.mood == Mood::Effort) {
    // Swish arcs that follow the handle's path, and a flying drop of sweat.
    cairo_arc(cr, kHubX, kHubY, kCrankRadius + 14, pose.crankAngle - 1.3, pose.crankAngle - 0.25);
    SetColour(cr, Hex(0xFFFFFF, 0.9));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Angles grow as the crank turns, so arcs that end short of the handle's angle trail behind
    // it. The stroke just before has emptied the path, so no line joins the two arcs.
    cairo_arc(cr, kHubX, kHubY, kCrankRadius + 24, pose.crankAngle - 1.0, pose.crankAngle - 0.4);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // On odd frames the drop jumps 8 units away from the crank and 6 up, from (96, 126) to (88,
    // 120) before lift, so it seems to fly off.
    const double dx = frame % 2 == 0 ? 0 : 8, dy = frame % 2 == 0 ? 0 : -6;
    const double sx = 96 - dx, sy = 126 + dy - pose.lift;
    cairo_move_to(cr, sx, sy - 12);
    cairo_curve_to(cr, sx - 8, sy - 2, sx - 7, sy + 6, sx, sy + 6);
    cairo_curve_to(cr, sx + 7, sy + 6, sx + 8, sy - 2, sx, sy - 12);
    SetColour(cr, Hex(0x9FE3FF));
    FillOutlined(cr, Hex(0x1D3D6B), 1.8);
  } else if (pose.mood == Mood::Joy) {
    const Pt stars[] = {{40, 70}, {250, 60}, {30, 200}, {270, 170}};
    for (int i = 0; i < 4; ++i) {
      // Large and small stars swap places with every frame because the choice depends on whether i
      // + frame is even, which makes them twinkle.
      const double s = (i + frame) % 2 == 0 ? 11 : 7;
      StarPath(cr, stars[i].x, stars[i].y, s, s * 0.45);
      SetColour(cr, Hex(palette::Good));
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      FillOutlined(cr, Ink(), 1.8);
    }
  } else if (pose.mood == Mood::Sad) {
    // A small grey cloud of gloom over the head.
    const double cx = 118 + (frame % 2) * 4, cy = 52 + pose.headDrop * 0.5;
    auto cloud = [&](cairo_t* c) {
      Circle(c, cx - 16, cy + 4, 12);
      Circle(c, cx, cy - 4, 16);
      Circle(c, cx + 18, cy + 4, 12);
      RoundedRect(c, cx - 28, cy + 2, 58, 14, 7);
    };
    // The outline is stroked before the fill, so the fill hides the lines where the circles
    // overlap and leaves only the outer contour.
    cloud(cr);
    SetColour(cr, Hex(palette::Outline));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cloud(cr);
    SetColour(cr, Hex(0x9AA6B2));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
      const double x = cx - 16 + i * 16, y = cy + 24 + ((i + frame) % 3) * 5;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - 3, y + 8);
    }
    SetColour(cr, Hex(0x5AA8E8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

// Depth comes purely from the order of the calls: the stand and back arm lie behind the body, the
// crank arm and front arm before it, the accents on top.
void Figure(cairo_t* cr, const Look& look, const Pose& pose, int frame) {
  if (look.remote) {
    // Maps x to 300 - x, so the hub at 240 lands at 60. It is not undone here and applies to
    // everything drawn below.
    cairo_translate(cr, 300, 0);
    cairo_scale(cr, -1, 1);
  }
  // A soft shadow on the ground that shrinks as the monkey leaves it.
  cairo_save(cr);
  cairo_translate(cr, kHipX + 4, kGround + 2);
  // The half-width falls by half the lift: 70 on the ground, 45 at the top of the winning jump,
  // where the lift is 50.
  cairo_scale(cr, 70 - pose.lift * 0.5, 9);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  SetColour(cr, Hex(0x000000, 0.22));
  cairo_fill(cr);
  CrankStand(cr, look, pose);
  const Pt hip{kHipX, kHipY - pose.lift};
  // Height of the body's top above the hips, 80 at squash 1. The shoulders then sit at y = 272 and
  // the head centre at 182, and both come down as the body is squashed.
  const double bodyTop = 40 * pose.squash + 40;
  // Shoulders and head turn about the same hip and by the same angle as the body's transform
  // further down. If one of them changed alone, the arms or head would come away from a leaning
  // body.
  const Pt shoulderBack = Rotate({kHipX - 30, kHipY - bodyTop - pose.lift + 22}, hip, pose.lean);
  const Pt shoulderFront = Rotate({kHipX + 30, kHipY - bodyTop - pose.lift + 22}, hip, pose.lean);
  const Pt headCentre = Rotate({kHipX, kHipY - bodyTop - 68 - pose.lift + pose.headDrop}, hip, pose.lean);
  Limb(cr, shoulderBack, pose.backHand, -16, 18, Darker(look.fur, 0.15));
  Hand(cr, pose.backHand, look);
  Tail(cr, look, pose.lift);
  Legs(cr, look, pose);
  cairo_save(cr);
  cairo_translate(cr, 0, -pose.lift);
  // Adding the lift back gives the hip at rest, y = 330, where Body draws. Cairo applies the last
  // transform first, so the body is turned about that hip and then raised by the first translate.
  cairo_translate(cr, hip.x, hip.y + pose.lift);
  cairo_rotate(cr, pose.lean);
  cairo_translate(cr, -hip.x, -hip.y - pose.lift);
  Body(cr, look, pose);
  cairo_restore(cr);
  Head(cr, look, pose, headCentre);
  // Coming after the head and before the front arm, the knob lies over the body while the front
  // hand closes over the knob.
  CrankArm(cr, pose);
  Limb(cr, shoulderFront, pose.frontHand, 16, 18, look.fur);
  Hand(cr, pose.frontHand, look);
  Accents(cr, pose, frame);
}

Pose Kurbeln(int frame) {
  Pose p;
  p.mood = Mood::Effort;
  p.crankAngle = -M_PI / 2 + frame * M_PI / 2;  // top, right, bottom, left: a full turn
  // Over the frames the handle stands at (240, 224), (278, 262), (240, 300) and (202, 262). Both
  // hands are placed from it, the back one slightly to the left and lower.
  const Pt handle = HandlePoint(p.crankAngle);
  p.frontHand = handle;
  p.backHand = {handle.x - 14, handle.y + 6};
  // The whole body throws its weight after the handle.
  p.lean = 0.14 + 0.08 * std::cos(p.crankAngle);
  // The lift goes 0, 5, 0, -5, so the body rises while the handle is on the far side and sinks
  // when it comes back.
  p.lift = 5 * std::sin(frame * M_PI / 2);
  p.squash = 0.97;
  return p;
}

Pose Leerlauf(int frame) {
  Pose p;
  p.mood = Mood::Calm;
  p.crankAngle = M_PI;
  // The four frames give 0, 1, 0, -1. The body swells to 1.035 and shrinks to 0.965, while the
  // free hand rises and falls by 3.
  const double breath = std::sin(frame * M_PI / 2);
  p.squash = 1 + 0.035 * breath;
  p.frontHand = HandlePoint(p.crankAngle);
  p.backHand = {84, 326 - 3 * breath};
  p.blink = frame == 3;
  return p;
}

Pose Win(int frame) {
  // The height of the jump in each frame, indexed directly, so frame has to be 0 to 3.
  const double lifts[] = {0, 34, 50, 26};
  Pose p;
  p.mood = Mood::Joy;
  p.crankAngle = -M_PI / 2;
  p.lift = lifts[frame];
  // Frame 0 is the crouch on the ground; in the air the body is slightly stretched.
  p.squash = frame == 0 ? 0.9 : 1.04;
  p.feetTucked = frame == 2;
  const double wave = frame % 2 == 0 ? 0 : 8;
  // The lift is subtracted by hand because Figure leaves hands where they are. At the top, frame
  // 2, they are at (66, 40) and (196, 36).
  p.backHand = {66 - wave, 90 - p.lift};
  p.frontHand = {196 + wave, 86 - p.lift};
  return p;
}

Pose Loose(int frame) {
  Pose p;
  p.mood = Mood::Sad;
  p.crankAngle = M_PI / 2;
  // One slow swing, 0, 1, 0, -1, drives lean, height, head and hands together. Neither hand is on
  // the crank, whose handle has run down to its lowest point.
  const double sigh = std::sin(frame * M_PI / 2);
  p.lean = 0.28 + 0.03 * sigh;
  p.squash = 0.9 + 0.02 * sigh;
  p.headDrop = 22 + 3 * sigh;
  p.backHand = {110, 364 + 2 * sigh};
  p.frontHand = {172, 362 + 2 * sigh};
  return p;
}

// Pairs the state's part of the sprite name with the function that gives its pose for a frame.
struct State {
  const char* name;
  Pose (*pose)(int frame);
};

constexpr State kStates[] = {{"kurbeln", Kurbeln}, {"leerlauf", Leerlauf}, {"win", Win}, {"loose", Loose}};

}  // namespace

// Head reads only the mood and blink from the pose, so the rest can stay at its defaults. The size
// is fixed: with the ears it reaches about 77 units to either side of the centre, so the caller
// scales beforehand if needed.
void HappyMonkeyHead(cairo_t* cr, double cx, double cy) {
  const Look look{Hex(palette::Local), Hex(0xFBE3C0), false};
  Pose pose;
  pose.mood = Mood::Joy;
  Head(cr, look, pose, {cx, cy});
}

void AddCharacterSprites(SpriteList& list) {
  const Look looks[] = {{Hex(palette::Local), Hex(0xFBE3C0), false}, {Hex(palette::Remote), Hex(0xF3DFD0), true}};
  // Two looks, four states and four frames make 32 sprites, with names such as
  // Character/Local/win/2.
  for (const Look& look : looks) {
    for (const State& state : kStates) {
      for (int frame = 0; frame < 4; ++frame) {
        const std::string name = std::string("Character/") + (look.remote ? "Remote/" : "Local/") + state.name + "/" +
                                 std::to_string(frame);
        // Look, state and frame are captured by copy because the function stays in the list after
        // the local looks array and the loop variables are gone.
        list.push_back({name, 300, 400, [look, state, frame](cairo_t* cr, double, double) {
                          Figure(cr, look, state.pose(frame), frame);
                        }});
      }
    }
  }
}

}  // namespace mb::art
