#pragma once
// Where resource paths ("SFX/Beep1") live on disk. Only platform code resolves them; the game
// names resources, never files.

#include <filesystem>
#include <optional>
#include <string>

namespace mb {

// The asset folder: $MARBLETON_ASSETS when set, else the folder the build was configured with.
std::filesystem::path DefaultAssetRoot();

// The first existing file root/resourcePath.<ext> for ext in wav, ogg; nothing when none exists.
// Paths that try to leave the root ("..", absolute) are refused.
std::optional<std::filesystem::path> FindSoundFile(const std::filesystem::path& root,
                                                   const std::string& resourcePath);

// Length in seconds of a PCM WAV file, or nothing if it is not one.
std::optional<float> WavLengthSeconds(const std::filesystem::path& file);

}  // namespace mb
