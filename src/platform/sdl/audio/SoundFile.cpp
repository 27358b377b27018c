/*
 * Both readers go through Open, which turns away files without frames, sample rate or channels.
 * ReadSoundInfo trusts the header's frame count, while DecodeSoundFile reports the frames it
 * really read, so the two lengths can differ for a truncated file.
 */
#include "platform/sdl/audio/SoundFile.h"

#include <sndfile.h>

#include <memory>

namespace mb {
namespace {

struct CloseFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using FileHandle = std::unique_ptr<SNDFILE, CloseFile>;

FileHandle Open(const std::filesystem::path& file, SF_INFO& info) {
  // libsndfile wants the format field zeroed before it opens a file for reading.
  info = {};
  FileHandle handle(sf_open(file.c_str(), SFM_READ, &info));
  if (handle && (info.frames <= 0 || info.samplerate <= 0 || info.channels <= 0)) {
    handle.reset();
  }
  return handle;
}

// Averages the channels of each frame, summing in int so that several 16-bit values cannot
// overflow. Three channels holding 300, 0 and -150 give 50.
std::vector<std::int16_t> MixDownToMono(const std::vector<std::int16_t>& interleaved, int channels) {
  std::vector<std::int16_t> mono(interleaved.size() / static_cast<std::size_t>(channels));
  for (std::size_t frame = 0; frame < mono.size(); ++frame) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) {
      sum += interleaved[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    }
    mono[frame] = static_cast<std::int16_t>(sum / channels);
  }
  return mono;
}

}  // namespace

std::optional<SoundInfo> ReadSoundInfo(const std::filesystem::path& file) {
  SF_INFO info;
  if (!Open(file, info)) {
    return std::nullopt;
  }
  return SoundInfo{info.channels, info.samplerate, info.frames};
}

std::optional<DecodedSound> DecodeSoundFile(const std::filesystem::path& file) {
  SF_INFO info;
  FileHandle handle = Open(file, info);
  if (!handle) {
    return std::nullopt;
  }
  DecodedSound sound;
  sound.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  const sf_count_t read = sf_readf_short(handle.get(), sound.samples.data(), info.frames);
  if (read <= 0) {
    return std::nullopt;
  }
  // Cuts off what a short read left unfilled: 900 stereo frames read out of 1000 keep 1800 values.
  sound.samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
  sound.info = SoundInfo{info.channels, info.samplerate, read};
  if (info.channels > 2) {
    sound.samples = MixDownToMono(sound.samples, info.channels);
    sound.info.channels = 1;
  }
  return sound;
}

}  // namespace mb
