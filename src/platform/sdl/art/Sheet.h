// Tooling around the catalogue: PNG files, the contact sheet, and each sprite's size on screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/sdl/art/Art.h"

namespace mb::art {

struct Size {
  int width = 0;
  int height = 0;
};

// The size a sprite is drawn at on a portrait screen `screenWidth` pixels wide (1080 is the
// layout's own scale): what the client asks for at start-up, and what the timing measures.
Size ScreenSize(std::string_view name, int screenWidth);

// Writes the image as PNG; on failure returns false and says why in `error`.
bool WritePng(const Image& image, const std::string& path, std::string* error);

// Every sprite whose name starts with `prefix` on one picture, on a checkerboard so transparency
// shows, each under its name.
Image ContactSheet(int rowHeight, std::string_view prefix = {});

// A still of the portrait match screen put together from the sprites, `width` pixels wide, to
// judge the pieces side by side (the client's layout decides the real places).
Image Mockup(int width);

// The image in greyscale (luma), alpha kept: how a player who sees no colour sees it.
Image Greyscale(const Image& image);

}  // namespace mb::art
