/*
 * Asks SDL for the X display and window behind an SDL window, has the X server copy its pixels
 * with XGetImage, and turns them into tightly packed 0xRRGGBB values, returning false with a
 * reason at the first step that fails.
 */
#include "support/WindowReadBack.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace mb::test {

bool ReadWindowFromDisplay(SDL_Window* window, int width, int height, std::vector<std::uint32_t>& pixels,
                           std::string& error) {
  SDL_SysWMinfo wm;
  // SDL checks this version to know the struct's layout, so it must be filled in before the query.
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) {
    error = "the window is not on an X display";
    return false;
  }
  XImage* image = XGetImage(wm.info.x11.display, wm.info.x11.window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) {
    error = "XGetImage failed";
    return false;
  }
  const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000u && image->green_mask == 0xFF00u &&
                     image->blue_mask == 0xFFu;
  if (plain) {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      // Rows are bytes_per_line apart, which may exceed width * 4 because of padding.
      const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
      for (int x = 0; x < width; ++x) {
        // The top byte carries no colour at these masks, so it is cleared to keep comparisons
        // exact.
        pixels[static_cast<std::size_t>(y * width + x)] = row[x] & 0xFFFFFFu;
      }
    }
  } else {
    error = "the display's pixels are not 32-bit RGB";
  }
  XDestroyImage(image);
  return plain;
}

}  // namespace mb::test
