#pragma once
// The browser build's pictures: cairo has no web build, so the art program draws every sprite
// once at build time, at its size on a 1080-pixel-wide screen, into PNG files that the page's
// data file carries under /art. Here they are read back and scaled to the size asked for, so
// the sprite cache sees the same pictures the desktop draws.

#include <cstdint>
#include <string>
#include <vector>

namespace mb::PackedArt {

// The folder the pictures are read from.
inline constexpr const char* kFolder = "/art";

// ARGB pixels (straight alpha, 0xAARRGGBB, the desktop art's own form) of the named picture
// at width x height; empty when no picture of that name was packed. A picture that fills any
// box is stretched to it; the others keep their proportions inside the box, centred (the
// characters stand on its bottom edge), as the desktop art draws them.
std::vector<std::uint32_t> Draw(const std::string& name, int width, int height);

// Whether the named picture is drawn to fill any box rather than fitted into it.
bool FillsBox(const std::string& name);

}  // namespace mb::PackedArt
