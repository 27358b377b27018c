#pragma once
// A window's pixels as the display server holds them, which is what the player sees (not the
// window surface the renderer draws into). X11 only: the tests' private display is Xvfb.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mb::test {

// The top-left width x height pixels of the window as 0xRRGGBB, row by row; false with a
// reason when the window cannot be read.
bool ReadWindowFromDisplay(SDL_Window* window, int width, int height, std::vector<std::uint32_t>& pixels,
                           std::string& error);

}  // namespace mb::test
