/*
 * Finds the asset folder, maps resource paths to sound files under it, and reads a WAV file's
 * length from its headers without loading the samples. Failures come back as an empty optional.
 */
#include "engine/Resources.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#ifndef MARBLETON_ASSET_DIR
#define MARBLETON_ASSET_DIR "assets"
#endif

namespace mb {

std::filesystem::path DefaultAssetRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("MARBLETON_ASSETS"); env && *env) {
    return env;
  }
  return MARBLETON_ASSET_DIR;
}

std::optional<std::filesystem::path> FindSoundFile(const std::filesystem::path& root,
                                                   const std::string& resourcePath) {
  const std::filesystem::path relative(resourcePath);
  if (relative.is_absolute() || resourcePath.empty()) {
    return std::nullopt;
  }
  // Compares whole path parts, so "SFX/../x" is refused but "a..b" is allowed.
  for (const auto& part : relative) {
    if (part == "..") {
      return std::nullopt;
    }
  }
  for (const char* ext : {".wav", ".ogg"}) {
    std::filesystem::path candidate = root / relative;
    // Appends to the name rather than replacing an extension, so "Beep.1" becomes "Beep.1.wav".
    candidate += ext;
    // With an error code, a file system error reads as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::optional<float> WavLengthSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  std::uint32_t byteRate = 0;
  // Walk the chunks; "fmt " gives the byte rate, "data" the length.
  for (int guard = 0; guard < 64; ++guard) {
    char header[8];
    if (!in.read(header, 8)) {
      return std::nullopt;
    }
    std::uint32_t size = 0;
    std::memcpy(&size, header + 4, 4);
    if (std::memcmp(header, "fmt ", 4) == 0) {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) {
        return std::nullopt;
      }
      std::memcpy(&byteRate, fmt + 8, 4);
      // Skips the rest of the chunk plus the pad byte that follows an odd size: a size of 18 skips
      // 2 more bytes.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
    } else if (std::memcmp(header, "data", 4) == 0) {
      // The length needs the byte rate, so "fmt " must come before "data". For example, 176400
      // bytes at 88200 per second last 2 seconds.
      if (byteRate == 0) {
        return std::nullopt;
      }
      return static_cast<float>(static_cast<double>(size) / byteRate);
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
    }
  }
  return std::nullopt;
}

}  // namespace mb
