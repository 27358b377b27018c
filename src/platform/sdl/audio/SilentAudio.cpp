/*
 * Imitates playback with a steady clock: Play works out when a voice would end, and IsPlaying
 * compares that moment with the present. A looping voice gets an end that is never reached, so it
 * lasts until Stop.
 */
#include "platform/sdl/audio/SilentAudio.h"

#include <iterator>

namespace mb {

SilentAudio::SilentAudio(std::filesystem::path assetRoot, Logger& log) : clips_(std::move(assetRoot), log) {}

std::shared_ptr<AudioClip> SilentAudio::LoadClip(const std::string& resourcePath) {
  return clips_.Load(resourcePath);
}

VoiceId SilentAudio::Play(const AudioClip& clip, float, float pitch, bool loop) {
  const auto now = Clock::now();
  for (auto it = voices_.begin(); it != voices_.end();) {
    it = now >= it->second.end ? voices_.erase(it) : std::next(it);
  }
  const VoiceId id = nextVoice_++;
  Voice voice{Clock::time_point::max(), clip.length, now, PlaybackRate(pitch)};
  if (!loop) {
    // A 3-second clip at pitch 2 ends 1.5 seconds from now.
    voice.end = now + std::chrono::duration_cast<Clock::duration>(
                          std::chrono::duration<float>(voice.remaining / voice.rate));
  }
  voices_.emplace(id, voice);
  return id;
}

void SilentAudio::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudio::SetPitch(VoiceId id, float pitch) {
  auto it = voices_.find(id);
  if (it == voices_.end() || it->second.end == Clock::time_point::max()) {
    return;
  }
  // The rest of the clip now plays at the new rate.
  Voice& voice = it->second;
  const auto now = Clock::now();
  // The time played so far counts at the old rate, so it is taken off before the rate changes. A
  // 4-second clip at rate 1, switched to 2 after 1 second, has 3 seconds left and ends 1.5 seconds
  // later.
  voice.remaining -= std::chrono::duration<float>(now - voice.since).count() * voice.rate;
  voice.since = now;
  voice.rate = PlaybackRate(pitch);
  voice.end = now + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<float>(std::max(0.0f, voice.remaining) / voice.rate));
}

bool SilentAudio::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Clock::now() < it->second.end;
}

}  // namespace mb
