#pragma once
// The headless platform: no window, no sound card. A fixed-step clock, presses from a script,
// an audio device that records every play instead of sounding, and platform services that
// only remember what was asked. Tests, the simulator and the bot run the game on it.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace mb {

struct PlayRecord {
  std::string path;
  float volume = 0.0f;
  float pitch = 0.0f;
  bool loop = false;
  float time = 0.0f;  // game time of the play
  VoiceId voice = 0;
};

class HeadlessAudio : public IAudioDevice {
 public:
  explicit HeadlessAudio(std::filesystem::path assetRoot = DefaultRoot());
  static std::filesystem::path DefaultRoot();

  // Length given to a clip whose file is missing.
  static constexpr float kMissingClipLength = 1.0f;

  void SetClock(const FrameClock* clock) { clock_ = clock; }

  std::shared_ptr<AudioClip> LoadClip(const std::string& resourcePath) override;
  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  bool IsPlaying(VoiceId voice) const override;

  const std::vector<PlayRecord>& Plays() const { return plays_; }
  std::vector<PlayRecord> PlaysOf(const std::string& path) const;
  void ClearPlays() { plays_.clear(); }
  int ActiveVoices() const;

 private:
  struct Voice {
    float start;
    float length;  // +inf when looping
    bool stopped = false;
  };
  float Now() const { return clock_ ? clock_->time : 0.0f; }

  std::filesystem::path root_;
  const FrameClock* clock_ = nullptr;
  std::map<std::string, std::shared_ptr<AudioClip>> cache_;
  std::map<VoiceId, Voice> voices_;
  std::vector<PlayRecord> plays_;
  VoiceId nextVoice_ = 1;
};

class HeadlessInput : public IInput {
 public:
  explicit HeadlessInput(Vector2 screenSize = {1080.0f, 1920.0f}) : screen_(screenSize) {}

  // A press that begins on the first frame at or after the given game time.
  void SchedulePress(float gameTime, Vector2 screenPosition);
  // A press that begins on the next frame.
  void PressNextFrame(Vector2 screenPosition);
  void SetKey(Key key, bool down);

  // Called by the runner before each frame with that frame's game time.
  void BeginFrame(float gameTime);

  bool PrimaryPressBegan() const override { return pressBegan_; }
  Vector2 PrimaryPressPosition() const override { return pressPosition_; }
  bool GetKey(Key key) const override { return keys_[static_cast<int>(key)]; }
  bool GetKeyDown(Key key) const override { return keysDown_[static_cast<int>(key)]; }
  Vector2 ScreenSize() const override { return screen_; }

 private:
  struct Press {
    float time;
    Vector2 position;
    bool nextFrame;
  };
  Vector2 screen_;
  std::deque<Press> script_;
  bool pressBegan_ = false;
  Vector2 pressPosition_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool pendingDown_[static_cast<int>(Key::Count)] = {};
};

class HeadlessPlatformServices : public IPlatformServices {
 public:
  void OpenURL(const std::string& address) override { openedAddresses.push_back(address); }
  void Quit() override { quitRequested = true; }
  bool QuitRequested() const override { return quitRequested; }
  void SetKeepScreenAwake(bool awake) override { keepScreenAwake = awake; }
  void SetClipboardText(const std::string& text) override { clipboardText = text; }
  bool ShowsScene() const override { return showsScene; }

  std::vector<std::string> openedAddresses;
  std::string clipboardText;
  bool quitRequested = false;
  bool keepScreenAwake = false;
  // Tests of how the game looks set this before building their scene; the rules run the same.
  bool showsScene = false;
};

// An engine on the headless platform, stepped at a fixed rate.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(std::uint64_t seed = 0, float step = 1.0f / 60.0f);

  Engine& engine() { return *engine_; }
  float StepSeconds() const { return step_; }

  void Step(int frames = 1);
  void RunFor(float seconds);
  // Steps until the predicate holds (checked after each frame); false if maxFrames ran out.
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

  HeadlessAudio audio;
  HeadlessInput input;
  HeadlessPlatformServices platform;
  MemorySettingsStore settings;

 private:
  float step_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace mb
