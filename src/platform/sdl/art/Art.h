// The game's pictures, drawn by code at any size: blocks, board, scenery, characters, UI, banners.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How to ask for them (Sheet.h's ScreenSize gives a size for each on the 1080-wide layout):
// - Fitted, proportions kept and centred, the rest transparent: Block/*, Slot/*, Board/Frame,
//   Effect/*, UI/LevelBadge, UI/LeadMarker, UI/TurnArrow, UI/Timer, App/Icon (square);
//   Scene/Cloud (2:1); Character/* (3:4, feet on the bottom edge).
// - Filling any box: Scene/Background, Scene/Margin, Board/Floor (about 6:1), UI/Panel,
//   UI/Button*, UI/Plate/* (about 2:1), UI/LeadTrack (about 9:1), UI/Bubble, Banner/* (about 5:1).
//   Their bodies leave a margin of 7 % of the shorter side at the lower right for the shadow;
//   a banner's band is centred at 47 % of its height; a bubble's tail takes its bottom fifth.
// - Board/Frame's cells fill its inner 5/5.6, centred; a block drawn at one cell fills its cell.
namespace mb::art {

// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, row-major, top row first:
// exactly SDL_PIXELFORMAT_ARGB8888, so the client uploads them with SDL_UpdateTexture.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

bool HasSprite(std::string_view name);
// True when the picture looks the same at any turn, so a turned copy can be drawn unturned.
bool IsRound(std::string_view name);

// Draws the named picture to fill width x height (any size; the picture keeps its
// proportions inside the box where that matters). Unknown name or size <= 0: empty Image.
Image DrawSprite(std::string_view name, int width, int height);

// The same picture turned clockwise by degrees about its centre (mirrored left to right first
// when flip is set), on the smallest box that holds it; the turned picture's centre is the
// box's centre. The client keeps such copies of pictures that rock or sway, which costs less
// than turning the pixels of a flat copy every frame.
Image DrawTurnedSprite(std::string_view name, int width, int height, double degrees, bool flip);
// The box DrawTurnedSprite returns for that size and turn.
void TurnedSize(int width, int height, double degrees, int& turnedWidth, int& turnedHeight);

std::vector<std::string> SpriteNames();  // every name HasSprite accepts, for tests

}  // namespace mb::art
