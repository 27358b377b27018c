/*
 * Load answers from a map keyed by resource path; on a miss it looks up the file, lets Fill read
 * it and falls back to MakeSilent. Silent clips are stored like the others, so a failed path is
 * neither retried nor warned about again. Whether an upload callback was given decides how Fill
 * works: with one it decodes the samples, without one it reads just the length.
 */
#include "platform/sdl/audio/ClipCache.h"

#include "engine/Resources.h"
#include "platform/headless/Headless.h"

namespace mb {

ClipCache::ClipCache(std::filesystem::path root, Logger& log, Upload upload)
    : root_(std::move(root)), log_(&log), upload_(std::move(upload)) {}

std::shared_ptr<AudioClip> ClipCache::Load(const std::string& resourcePath) {
  if (auto it = clips_.find(resourcePath); it != clips_.end()) {
    return it->second;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->path = resourcePath;
  const auto file = FindSoundFile(root_, resourcePath);
  if (!file) {
    log_->Warning(Logger::Text("Sound not found: ", resourcePath, " (plays as silence)"));
    MakeSilent(*clip);
  } else if (!Fill(*clip, *file)) {
    log_->Warning(Logger::Text("Sound file unreadable: ", file->string(), " (plays as silence)"));
    MakeSilent(*clip);
  }
  clips_.emplace(resourcePath, clip);
  return clip;
}

void ClipCache::MakeSilent(AudioClip& clip) const {
  // The headless device's stand-in length, so timings agree on every platform; a device that
  // sounds gets real silence of that length, so the clip plays and loops like any other.
  clip.length = HeadlessAudio::kMissingClipLength;
  clip.silent = true;
  clip.data.reset();
  if (upload_) {
    constexpr int kRate = 8000;
    DecodedSound silence;
    // One channel at 8000 frames a second: a length of 0.5 seconds would give 4000 zero samples.
    silence.info = SoundInfo{1, kRate, static_cast<std::int64_t>(kRate * clip.length)};
    silence.samples.assign(static_cast<std::size_t>(silence.info.frames), 0);
    clip.data = upload_(silence);
  }
}

bool ClipCache::Fill(AudioClip& clip, const std::filesystem::path& file) const {
  if (!upload_) {
    const auto info = ReadSoundInfo(file);
    if (info) {
      clip.length = info->Seconds();
    }
    return info.has_value();
  }
  const auto sound = DecodeSoundFile(file);
  if (!sound) {
    return false;
  }
  clip.data = upload_(*sound);
  clip.length = sound->info.Seconds();
  // A null upload result counts as failure, and Load then has MakeSilent replace the length and
  // data set here.
  return clip.data != nullptr;
}

}  // namespace mb
