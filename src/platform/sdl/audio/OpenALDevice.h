#pragma once
// The audio device on an open OpenAL context: clips decoded once into OpenAL buffers, voices
// played on a bounded pool of sources. A new voice takes a source that has finished (the one
// started longest ago first); with every source busy it cuts the oldest one-shot short.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/audio/ClipCache.h"

namespace mb {

struct OpenALContext;

class OpenALDevice final : public IAudioDevice {
 public:
  static constexpr int kMaxSources = 32;

  // Opens the default output; nothing (and the reason in whyNot) when there is none.
  static std::unique_ptr<OpenALDevice> Open(std::filesystem::path assetRoot, Logger& log, std::string& whyNot);
  ~OpenALDevice() override;

  std::shared_ptr<AudioClip> LoadClip(const std::string& resourcePath) override;
  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  bool IsPlaying(VoiceId voice) const override;

  std::string DeviceName() const;
  int SourceCount() const { return static_cast<int>(sources_.size()); }
  // The OpenAL source a voice plays on; 0 once it has been stopped or its source reused.
  unsigned SourceOf(VoiceId voice) const;

 private:
  struct Source {
    unsigned id = 0;
    VoiceId voice = 0;
    std::uint64_t started = 0;  // order of the plays
    bool loop = false;
    std::shared_ptr<void> clip;  // keeps the buffer alive while it is attached
  };

  OpenALDevice(std::shared_ptr<OpenALContext> context, std::filesystem::path assetRoot, Logger& log);
  Source* Find(VoiceId voice);
  const Source* Find(VoiceId voice) const;
  Source* Acquire();
  void Release(Source& source);
  bool Sounding(const Source& source) const;

  std::shared_ptr<OpenALContext> context_;  // declared first: buffers and sources go before it
  ClipCache clips_;
  std::vector<Source> sources_;
  VoiceId nextVoice_ = 1;
  std::uint64_t plays_ = 0;
};

}  // namespace mb
