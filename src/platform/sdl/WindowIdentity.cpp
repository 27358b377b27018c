#include "platform/sdl/WindowIdentity.h"

#ifdef MARBLETON_HAS_ART
#include "platform/sdl/art/Art.h"
#endif

namespace mb {

void NameWindowClass() {
  // SDL reads these when it creates a window; without them the class is the program's name.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Marbleton");
}

void SetWindowIcon(SDL_Window* window) {
#if defined(MARBLETON_HAS_ART) && !defined(__EMSCRIPTEN__)
  constexpr int kIconSize = 64;
  art::Image icon = art::DrawSprite("App/Icon", kIconSize, kIconSize);
  if (icon.pixels.empty()) {
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface) {
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
  }
#else
  (void)window;
#endif
}

}  // namespace mb
