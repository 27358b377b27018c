#pragma once
// Clips by resource path, each file read once: "SFX/Beep1" is root/SFX/Beep1.wav. A missing or
// unreadable file gives a silent clip of the headless device's fixed length and one warning.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "platform/sdl/audio/SoundFile.h"

namespace mb {

// How fast a voice plays its clip at the given pitch: never stopped, never backwards.
inline float PlaybackRate(float pitch) { return std::max(0.01f, std::abs(pitch)); }

class ClipCache {
 public:
  // Turns decoded samples into the device's own clip data. Without one, files are not decoded:
  // only their length is read.
  using Upload = std::function<std::shared_ptr<void>(const DecodedSound&)>;

  // The logger must outlive the cache.
  ClipCache(std::filesystem::path root, Logger& log, Upload upload = nullptr);

  std::shared_ptr<AudioClip> Load(const std::string& resourcePath);

 private:
  bool Fill(AudioClip& clip, const std::filesystem::path& file) const;
  void MakeSilent(AudioClip& clip) const;

  std::filesystem::path root_;
  Logger* log_;
  Upload upload_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace mb
