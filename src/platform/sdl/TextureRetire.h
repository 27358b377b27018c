#pragma once
// Who lets go of a texture a cache evicts. By default it goes at once; the frame canvas, which
// may still have to draw it in the frame under way, holds it until that frame is done.

#include <SDL.h>

#include <functional>

namespace mb {

using TextureRetire = std::function<void(SDL_Texture*)>;

inline void Retire(const TextureRetire& retire, SDL_Texture* texture) {
  if (!texture) {
    return;
  }
  if (retire) {
    retire(texture);
  } else {
    SDL_DestroyTexture(texture);
  }
}

}  // namespace mb
