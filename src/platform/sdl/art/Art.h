// The game's pictures, drawn by code at any size: blocks, board, scenery, characters, UI, banners.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mb::art {

// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, row-major, top row first:
// exactly SDL_PIXELFORMAT_ARGB8888, so the client uploads them with SDL_UpdateTexture.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

bool HasSprite(std::string_view name);

// Draws the named picture to fill width x height (any size; the picture keeps its
// proportions inside the box where that matters). Unknown name or size <= 0: empty Image.
Image DrawSprite(std::string_view name, int width, int height);

std::vector<std::string> SpriteNames();  // every name HasSprite accepts, for tests

}  // namespace mb::art
