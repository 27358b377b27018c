/*
 * Stands in for sound, input and the frame loop so that the game runs without devices. Sound is
 * reduced to bookkeeping: a clip is loaded for its length, a play is logged and given an end time,
 * and whether a voice still sounds is worked out from the engine's clock. Input comes from a queue
 * of timed presses and from key flags, which the runner turns into one frame's state just before
 * the engine runs that frame.
 */
#include "platform/headless/Headless.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

#include "engine/Resources.h"

namespace mb {

HeadlessAudio::HeadlessAudio(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {}

std::filesystem::path HeadlessAudio::DefaultRoot() { return DefaultAssetRoot(); }

namespace {

struct ClipFile {
  float length = HeadlessAudio::kMissingClipLength;
  bool silent = true;
};

// Each sound file is measured once per process: the simulator and the bots start thousands of
// matches, each on a new device that asks for the same clips (and the bots do so on threads).
ClipFile MeasureClip(const std::filesystem::path& root, const std::string& resourcePath) {
  // Held through the file read as well, so two threads asking for one clip cannot both measure it.
  static std::mutex gate;
  static std::map<std::pair<std::string, std::string>, ClipFile> measured;
  const std::lock_guard<std::mutex> hold(gate);
  auto key = std::make_pair(root.string(), resourcePath);
  if (auto it = measured.find(key); it != measured.end()) {
    return it->second;
  }
  // A clip without a file or a readable length keeps these defaults, and that result is remembered
  // too.
  ClipFile clip;
  if (auto file = FindSoundFile(root, resourcePath)) {
    if (auto length = WavLengthSeconds(*file)) {
      clip = {*length, false};
    }
  }
  measured.emplace(std::move(key), clip);
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> HeadlessAudio::LoadClip(const std::string& resourcePath) {
  if (auto it = cache_.find(resourcePath); it != cache_.end()) {
    return it->second;
  }
  const ClipFile file = MeasureClip(root_, resourcePath);
  auto clip = std::make_shared<AudioClip>();
  clip->path = resourcePath;
  clip->length = file.length;
  clip->silent = file.silent;
  cache_[resourcePath] = clip;
  return clip;
}

VoiceId HeadlessAudio::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
  const VoiceId id = nextVoice_++;
  // Pitch scales the playing time: a 2 s clip at pitch 0.5 lasts 4 s. The floor keeps pitch 0 from
  // dividing by zero, and a negative pitch counts by its size.
  const float rate = std::max(0.01f, std::abs(pitch));
  voices_[id] = Voice{Now(), loop ? std::numeric_limits<float>::infinity() : clip.length / rate};
  plays_.push_back({clip.path, volume, pitch, loop, Now(), id});
  return id;
}

void HeadlessAudio::Stop(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.stopped = true;
  }
}

void HeadlessAudio::SetVolume(VoiceId, float) {}
void HeadlessAudio::SetPitch(VoiceId, float) {}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  // The end is exclusive: a 1 s voice started at 3 s no longer plays at 4 s.
  return it != voices_.end() && !it->second.stopped && Now() < it->second.start + it->second.length;
}

int HeadlessAudio::ActiveVoices() const {
  int n = 0;
  for (const auto& [id, v] : voices_) {
    n += IsPlaying(id) ? 1 : 0;
  }
  return n;
}

std::vector<PlayRecord> HeadlessAudio::PlaysOf(const std::string& path) const {
  std::vector<PlayRecord> found;
  std::copy_if(plays_.begin(), plays_.end(), std::back_inserter(found),
               [&](const PlayRecord& p) { return p.path == path; });
  return found;
}

void HeadlessInput::SchedulePress(float gameTime, Vector2 screenPosition) {
  Press p{gameTime, screenPosition, false};
  // Keeps the queue sorted by time, with presses of equal time in the order they were scheduled.
  auto at = std::upper_bound(script_.begin(), script_.end(), p,
                             [](const Press& a, const Press& b) { return a.time < b.time; });
  script_.insert(at, p);
}

void HeadlessInput::PressNextFrame(Vector2 screenPosition) {
  // Minus infinity is due at any game time and keeps the front of the sorted queue in order.
  script_.push_front({-std::numeric_limits<float>::infinity(), screenPosition, true});
}

void HeadlessInput::SetKey(Key key, bool down) {
  const int k = static_cast<int>(key);
  // Only a change from up to down counts, and it stays pending if the key is released before the
  // next frame, so a quick tap is still seen.
  if (down && !keys_[k]) {
    pendingDown_[k] = true;
  }
  keys_[k] = down;
}

void HeadlessInput::BeginFrame(float gameTime) {
  pressBegan_ = false;
  // One press begins per frame at most, like a finger.
  if (!script_.empty() && script_.front().time <= gameTime) {
    pressBegan_ = true;
    pressPosition_ = script_.front().position;
    script_.pop_front();
  }
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    keysDown_[k] = pendingDown_[k];
    pendingDown_[k] = false;
  }
}

HeadlessRunner::HeadlessRunner(std::uint64_t seed, float step) : step_(step) {
  engine_ = std::make_unique<Engine>(EngineDevices{&audio, &input, &platform, &settings}, seed);
  engine_->Log().SetStandardErrorSink(false);
  // The clock belongs to the engine, so it can be connected only now; until then the audio device
  // reads time 0.
  audio.SetClock(&engine_->Time());
}

void HeadlessRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The press queue needs the time of the frame about to run: 0 for the first, one step past the
    // current time afterwards.
    const float upcoming = engine_->Time().frameCount == 0 ? 0.0f : engine_->Time().time + step_;
    input.BeginFrame(upcoming);
    engine_->Frame(step_);
  }
}

void HeadlessRunner::RunFor(float seconds) {
  // Rounds to the nearest frame, so a quotient of 29.999 still gives 30 frames.
  const int frames = static_cast<int>(seconds / step_ + 0.5f);
  Step(frames);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    if (predicate()) {
      return true;
    }
  }
  return false;
}

}  // namespace mb
