#pragma once
// The audio device for a machine without sound output: it plays nothing, but clips have their
// real lengths and voices report playing for as long as they would sound, so the game behaves
// exactly as with a sound card.

#include <chrono>
#include <filesystem>
#include <map>

#include "platform/sdl/audio/ClipCache.h"

namespace mb {

class SilentAudio final : public IAudioDevice {
 public:
  SilentAudio(std::filesystem::path assetRoot, Logger& log);

  std::shared_ptr<AudioClip> LoadClip(const std::string& resourcePath) override;
  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId, float) override {}
  void SetPitch(VoiceId voice, float pitch) override;
  bool IsPlaying(VoiceId voice) const override;

  // Voices still remembered; finished ones are forgotten when the next one starts.
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Voice {
    Clock::time_point end;  // time_point::max() while looping
    float remaining;        // seconds of clip left at pitch 1, from `since`
    Clock::time_point since;
    float rate;
  };

  ClipCache clips_;
  std::map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
};

}  // namespace mb
