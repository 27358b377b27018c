#include "platform/sdl/SdlPlatformServices.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mb {

void SdlPlatformServices::OpenURL(const std::string& address) {
  // Only web addresses leave the game; anything else could start a program on this machine.
  if (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0) {
    SDL_OpenURL(address.c_str());
  }
}

void SdlPlatformServices::SetKeepScreenAwake(bool awake) {
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

#ifdef __EMSCRIPTEN__
// SDL keeps a browser's clipboard text to itself; the page's own clipboard takes it (it asks
// for a secure page, so elsewhere the copy quietly does nothing).
EM_JS(void, CopyToPageClipboard, (const char* text), {
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
  }
});
#endif

void SdlPlatformServices::SetClipboardText(const std::string& text) {
#ifdef __EMSCRIPTEN__
  CopyToPageClipboard(text.c_str());
#else
  SDL_SetClipboardText(text.c_str());
#endif
}

}  // namespace mb
