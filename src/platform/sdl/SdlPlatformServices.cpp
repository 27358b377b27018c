#include "platform/sdl/SdlPlatformServices.h"

#include <SDL.h>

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

}  // namespace mb
