#pragma once
// An audio device that passes every call on to another one chosen later. The engine needs its
// audio device when it is made, but the OpenAL device logs to the engine's log, so it can
// only be opened afterwards; until then (and after it is gone) plays fall to a silent device.

#include <memory>

#include "engine/Audio.h"
#include "platform/headless/Headless.h"

namespace mb {

class ForwardingAudio : public IAudioDevice {
 public:
  explicit ForwardingAudio(std::filesystem::path assetRoot) : silent_(std::move(assetRoot)) {}

  void SetTarget(IAudioDevice* target) { target_ = target; }
  HeadlessAudio& Silent() { return silent_; }

  std::shared_ptr<AudioClip> LoadClip(const std::string& resourcePath) override { return Target().LoadClip(resourcePath); }
  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override {
    return Target().Play(clip, volume, pitch, loop);
  }
  void Stop(VoiceId voice) override { Target().Stop(voice); }
  void SetVolume(VoiceId voice, float volume) override { Target().SetVolume(voice, volume); }
  void SetPitch(VoiceId voice, float pitch) override { Target().SetPitch(voice, pitch); }
  bool IsPlaying(VoiceId voice) const override { return target_ ? target_->IsPlaying(voice) : silent_.IsPlaying(voice); }

 private:
  IAudioDevice& Target() { return target_ ? *target_ : silent_; }

  HeadlessAudio silent_;
  IAudioDevice* target_ = nullptr;
};

}  // namespace mb
