/*
 * Picks the first candidate folder that holds an SFX directory, falling back to the source tree
 * even if it has none. A non-empty environment variable wins outright, without that check.
 */
#include "AssetFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace mb {

namespace {
bool HasSounds(const std::filesystem::path& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder / "SFX", ec);
}
}  // namespace

std::filesystem::path FindAssetFolder() {
  if (const char* env = std::getenv("MARBLETON_ASSETS"); env && *env) {
    return env;
  }
  std::filesystem::path candidates[3];
  // SDL allocates this string, so it must be freed here. On null the first candidate stays empty
  // and HasSounds rejects it.
  if (char* base = SDL_GetBasePath()) {
    // Installed: <prefix>/bin/marbleton next to <prefix>/share/marbleton/assets.
    candidates[0] = std::filesystem::path(base) / ".." / "share" / "marbleton" / "assets";
    SDL_free(base);
  }
  candidates[1] = MARBLETON_INSTALL_ASSETS;
  candidates[2] = MARBLETON_SOURCE_ASSETS;
  for (const auto& folder : candidates) {
    if (HasSounds(folder)) {
      return folder.lexically_normal();
    }
  }
  return MARBLETON_SOURCE_ASSETS;
}

}  // namespace mb
