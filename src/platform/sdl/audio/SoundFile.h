#pragma once
// Reading sound files with libsndfile: the length from the header alone, or every sample
// decoded to interleaved 16-bit PCM in one or two channels.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace mb {

struct SoundInfo {
  int channels = 0;
  int sampleRate = 0;
  std::int64_t frames = 0;
  float Seconds() const { return sampleRate > 0 ? static_cast<float>(static_cast<double>(frames) / sampleRate) : 0.0f; }
};

struct DecodedSound {
  SoundInfo info;                     // channels is 1 or 2 here
  std::vector<std::int16_t> samples;  // interleaved, frames * channels values
};

// Nothing when the file cannot be opened or holds no sound.
std::optional<SoundInfo> ReadSoundInfo(const std::filesystem::path& file);
// Files with more than two channels are mixed down to mono.
std::optional<DecodedSound> DecodeSoundFile(const std::filesystem::path& file);

}  // namespace mb
