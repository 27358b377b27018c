// The browser build's reader of the sound files: libsndfile has no web build, and every clip
// the game ships is a WAV file, which SDL reads and converts to 16-bit PCM itself.

#include <SDL.h>

#include "platform/sdl/audio/SoundFile.h"

namespace mb {
namespace {

struct Wav {
  SDL_AudioSpec audio{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  Wav(const Wav&) = delete;
  Wav& operator=(const Wav&) = delete;
  explicit Wav(const std::filesystem::path& file) {
    if (!SDL_LoadWAV(file.c_str(), &audio, &data, &bytes)) {
      data = nullptr;
    }
  }
  ~Wav() { SDL_FreeWAV(data); }
  bool Valid() const { return data && bytes > 0 && audio.freq > 0 && audio.channels > 0; }
  int BytesPerFrame() const { return SDL_AUDIO_BITSIZE(audio.format) / 8 * audio.channels; }
};

}  // namespace

std::optional<SoundInfo> ReadSoundInfo(const std::filesystem::path& file) {
  const Wav wav(file);
  if (!wav.Valid()) {
    return std::nullopt;
  }
  return SoundInfo{wav.audio.channels, wav.audio.freq, static_cast<std::int64_t>(wav.bytes / static_cast<Uint32>(wav.BytesPerFrame()))};
}

std::optional<DecodedSound> DecodeSoundFile(const std::filesystem::path& file) {
  const Wav wav(file);
  if (!wav.Valid()) {
    return std::nullopt;
  }
  // More than two channels are mixed down to mono, as the desktop's reader does.
  const Uint8 channels = wav.audio.channels > 2 ? 1 : wav.audio.channels;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.audio.format, wav.audio.channels, wav.audio.freq, AUDIO_S16SYS, channels, wav.audio.freq) < 0) {
    return std::nullopt;
  }
  std::vector<Uint8> buffer(static_cast<std::size_t>(wav.bytes) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  SDL_memcpy(buffer.data(), wav.data, wav.bytes);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(wav.bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    return std::nullopt;
  }
  const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;
  DecodedSound sound;
  sound.samples.resize(static_cast<std::size_t>(outBytes) / sizeof(std::int16_t));
  SDL_memcpy(sound.samples.data(), buffer.data(), sound.samples.size() * sizeof(std::int16_t));
  const auto frames = static_cast<std::int64_t>(sound.samples.size() / channels);
  if (frames <= 0) {
    return std::nullopt;
  }
  sound.info = SoundInfo{channels, wav.audio.freq, frames};
  return sound;
}

}  // namespace mb
