// Shared drawing helpers for the sprites: palette colours, rounded shapes, soft shadows, outlines.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

namespace mb::art {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

// The game's palette; every sprite takes its colours from here so the screen stays one piece.
namespace palette {
inline constexpr std::uint32_t SkyTop = 0x2E7BD6, SkyHorizon = 0x8FD3FF;
inline constexpr std::uint32_t HillNear = 0x3FA34D, HillFar = 0x7CC46B;
inline constexpr std::uint32_t Lagoon = 0x1FA3B5, Foam = 0xBFF3FF;
inline constexpr std::uint32_t Wood = 0x8B5A2B, WoodEdge = 0xC88A4A;
inline constexpr std::uint32_t Cell = 0xF6E7C8;
inline constexpr std::uint32_t PanelCream = 0xFFF8EC;
inline constexpr std::uint32_t Ink = 0x3A2A1A, SkyInk = 0x1D3D6B;
inline constexpr std::uint32_t Local = 0xFF8A3D, Remote = 0x8E5BFF;
inline constexpr std::uint32_t Good = 0xFFD23F, Bad = 0xE5484D;
inline constexpr std::uint32_t Outline = 0x2B1D12;
}  // namespace palette

Colour Hex(std::uint32_t rgb, double alpha = 1.0);
Colour Mix(Colour from, Colour to, double t);
Colour Lighter(Colour c, double amount);  // towards white by `amount` (0..1)
Colour Darker(Colour c, double amount);   // towards black by `amount` (0..1)
Colour WithAlpha(Colour c, double alpha);

void SetColour(cairo_t* cr, Colour c);
void AddStop(cairo_pattern_t* pattern, double offset, Colour c);
// Sets a linear gradient source from (x0, y0) to (x1, y1) with evenly spread stops.
void LinearSource(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Colour> stops);
void RadialSource(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Colour> stops);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void Circle(cairo_t* cr, double cx, double cy, double r);
// A star's outline path with `points` tips, the first pointing up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);

// Fills the current path with the current source (a colour or gradient) over an outline of
// `width` drawn outside it; clears the path.
void FillOutlined(cairo_t* cr, Colour outline, double width);

using PathFn = std::function<void(cairo_t*)>;

// A blurred copy of the shape, offset by (dx, dy) user units, painted under what follows.
void SoftShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, Colour c);
// A blurred shadow cast inside the shape from its upper-left edges (a recess).
void InnerShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, Colour c);
// A soft halo around the shape (glows, highlights).
void Glow(cairo_t* cr, const PathFn& shape, double blur, Colour c);

// How many device pixels one user unit covers (the sprite's scale).
double DeviceScale(cairo_t* cr);

// Small deterministic noise for textures, so a sprite draws the same at every start.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  double Next();                       // uniform in [0, 1)
  double Range(double lo, double hi);  // uniform in [lo, hi)

 private:
  std::uint32_t state_;
};

}  // namespace mb::art
