#pragma once
// Sound output as the game sees it: clips loaded by resource path ("SFX/Beep1") and players
// that play them once or in a loop with a volume and a pitch.

#include <memory>
#include <string>

#include "engine/Component.h"

namespace mb {

struct AudioClip {
  std::string path;      // resource path, e.g. "SFX/Beep1"
  float length = 0.0f;   // seconds at pitch 1
  bool silent = false;   // no sound file was found: plays silence of that length
  std::shared_ptr<void> data;  // the device's decoded samples
};

using VoiceId = int;

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  // Never fails: a missing or unreadable file gives a silent clip of a fixed length.
  virtual std::shared_ptr<AudioClip> LoadClip(const std::string& resourcePath) = 0;
  virtual VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
};

// A player on a scene object. Destroying the object stops what it plays.
class AudioSource : public Component {
 public:
  bool HasUpdate() const override { return false; }
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;

  void Play();
  void Stop();
  bool IsPlaying() const;
  void SetVolume(float v);
  void SetPitch(float p);
  void OnDestroy() override { Stop(); }

 private:
  VoiceId voice_ = 0;
};

}  // namespace mb
