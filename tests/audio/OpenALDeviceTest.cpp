// The desktop audio device on OpenAL Soft, heard through the file-writing backend: voices
// sound at their volume and pitch, loops run until stopped, the source pool stays bounded and
// recycles finished sources first, missing files play as silence with a warning, and a machine
// without any output gets a silent device after exactly one warning.

#include <AL/al.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "audio/WaveOutput.h"
#include "engine/Resources.h"
#include "platform/sdl/audio/OpenALAudio.h"
#include "platform/sdl/audio/OpenALDevice.h"
#include "platform/sdl/audio/SilentAudio.h"

namespace mb {
namespace {

using namespace std::chrono_literals;

constexpr const char* kShortClip = "SFX/Beep1";      // 0.15 s
constexpr const char* kLongClip = "SFX/Music/Game";  // several seconds

struct Warnings {
  explicit Warnings(Logger& log) {
    log.SetStandardErrorSink(false);
    log.Subscribe([this](LogType type, const std::string& line) {
      if (type == LogType::Warning) {
        lines.push_back(line);
      }
    });
  }
  std::vector<std::string> lines;
};

class OpenALDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    audio_ = CreateOpenALAudio(DefaultAssetRoot().string(), log_);
    device_ = dynamic_cast<OpenALDevice*>(audio_.get());
    ASSERT_NE(device_, nullptr) << "the wave backend should open as a real device";
  }

  // Waits (up to a generous limit, the mixer runs in real time) until the predicate holds.
  static bool Eventually(const std::function<bool()>& predicate, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
      if (std::chrono::steady_clock::now() > end) {
        return false;
      }
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  float SourceFloat(VoiceId voice, ALenum what) const {
    float value = -1.0f;
    alGetSourcef(device_->SourceOf(voice), what, &value);
    return value;
  }

  Logger log_;
  Warnings warnings_{log_};
  std::unique_ptr<IAudioDevice> audio_;
  OpenALDevice* device_ = nullptr;
};

// The square root of the output file's energy once the device has closed: proportional to the
// volume of what played, whatever silence surrounds it.
double OutputLevel() {
  double sum = 0.0;
  for (short s : test::ReadWaveOutput()) {
    sum += static_cast<double>(s) * s;
  }
  return std::sqrt(sum);
}

double LevelOfOnePlay(float volume) {
  Logger log;
  log.SetStandardErrorSink(false);
  auto audio = CreateOpenALAudio(DefaultAssetRoot().string(), log);
  const VoiceId voice = audio->Play(*audio->LoadClip(kShortClip), volume, 1.0f, false);
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (audio->IsPlaying(voice) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(5ms);
  }
  audio.reset();
  return OutputLevel();
}

TEST_F(OpenALDeviceTest, OpensWithoutAWarning) { EXPECT_TRUE(warnings_.lines.empty()); }

TEST_F(OpenALDeviceTest, APlayedClipIsHeardAtItsVolume) {
  audio_.reset();  // one device at a time writes the file
  const double full = LevelOfOnePlay(1.0f);
  const double quarter = LevelOfOnePlay(0.25f);
  const double mute = LevelOfOnePlay(0.0f);
  EXPECT_GT(full, 1.0e5) << "nothing reached the output";
  EXPECT_NEAR(quarter / full, 0.25, 0.06);
  EXPECT_EQ(mute, 0.0);
}

TEST_F(OpenALDeviceTest, AOneShotEndsAfterItsClip) {
  const auto clip = audio_->LoadClip(kShortClip);
  const auto start = std::chrono::steady_clock::now();
  const VoiceId voice = audio_->Play(*clip, 1.0f, 1.0f, false);
  EXPECT_TRUE(audio_->IsPlaying(voice));
  ASSERT_TRUE(Eventually([&] { return !audio_->IsPlaying(voice); }));
  EXPECT_GE(std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count(), clip->length * 0.8f);
}

TEST_F(OpenALDeviceTest, ALoopPlaysUntilStopped) {
  const auto clip = audio_->LoadClip(kShortClip);
  const VoiceId voice = audio_->Play(*clip, 1.0f, 1.0f, true);
  std::this_thread::sleep_for(std::chrono::duration<float>(clip->length * 3.0f));
  EXPECT_TRUE(audio_->IsPlaying(voice));
  audio_->Stop(voice);
  EXPECT_FALSE(audio_->IsPlaying(voice));
  // A stopped voice takes no more orders.
  audio_->Stop(voice);
  audio_->SetVolume(voice, 0.5f);
  EXPECT_FALSE(audio_->IsPlaying(voice));
}

TEST_F(OpenALDeviceTest, VolumeAndPitchReachTheVoice) {
  const auto clip = audio_->LoadClip(kLongClip);
  const VoiceId normal = audio_->Play(*clip, 0.5f, 1.0f, true);
  const VoiceId fast = audio_->Play(*clip, 0.8f, 2.0f, true);
  EXPECT_FLOAT_EQ(SourceFloat(normal, AL_GAIN), 0.5f);
  EXPECT_FLOAT_EQ(SourceFloat(fast, AL_PITCH), 2.0f);
  audio_->SetVolume(normal, 0.2f);
  audio_->SetPitch(normal, 0.0f);  // never a standstill
  EXPECT_FLOAT_EQ(SourceFloat(normal, AL_GAIN), 0.2f);
  EXPECT_GT(SourceFloat(normal, AL_PITCH), 0.0f);
  audio_->SetPitch(normal, 1.0f);
  // Played side by side, the voice at pitch 2 gets through its clip twice as fast.
  std::this_thread::sleep_for(300ms);
  const float slow = SourceFloat(normal, AL_SEC_OFFSET);
  const float quick = SourceFloat(fast, AL_SEC_OFFSET);
  ASSERT_GT(slow, 0.05f);
  EXPECT_NEAR(quick / slow, 2.0f, 0.4f);
}

TEST_F(OpenALDeviceTest, ThePoolStaysBoundedAndCutsOneShotsBeforeLoops) {
  const auto music = audio_->LoadClip(kLongClip);
  const VoiceId loop = audio_->Play(*music, 1.0f, 1.0f, true);
  std::vector<VoiceId> shots;
  for (int i = 0; i < OpenALDevice::kMaxSources + 8; ++i) {
    shots.push_back(audio_->Play(*music, 0.1f, 1.0f, false));
  }
  EXPECT_EQ(device_->SourceCount(), OpenALDevice::kMaxSources);
  EXPECT_TRUE(audio_->IsPlaying(loop));
  EXPECT_FALSE(audio_->IsPlaying(shots.front())) << "the oldest one-shot gives way first";
  EXPECT_TRUE(audio_->IsPlaying(shots.back()));
  int playing = 0;
  for (VoiceId shot : shots) {
    playing += audio_->IsPlaying(shot) ? 1 : 0;
  }
  EXPECT_EQ(playing, OpenALDevice::kMaxSources - 1);
}

TEST_F(OpenALDeviceTest, AFinishedSourceIsReusedOldestFirst) {
  const auto clip = audio_->LoadClip(kShortClip);
  const VoiceId first = audio_->Play(*clip, 1.0f, 1.0f, false);
  const VoiceId second = audio_->Play(*clip, 1.0f, 1.0f, false);
  const unsigned firstSource = device_->SourceOf(first);
  ASSERT_TRUE(Eventually([&] { return !audio_->IsPlaying(first) && !audio_->IsPlaying(second); }));
  const VoiceId third = audio_->Play(*clip, 1.0f, 1.0f, false);
  EXPECT_EQ(device_->SourceOf(third), firstSource);
  EXPECT_EQ(device_->SourceCount(), 2);
  EXPECT_EQ(device_->SourceOf(first), 0u) << "the old voice no longer owns the source";
}

TEST_F(OpenALDeviceTest, ClipsAreLoadedOnce) {
  EXPECT_EQ(audio_->LoadClip(kShortClip), audio_->LoadClip(kShortClip));
}

// A temp asset folder with one file that is not a sound.
class BrokenAssets : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("marbleton-assets-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "SFX");
    std::ofstream(root_ / "SFX" / "Garbled.wav") << "RIFF this is no sound";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(BrokenAssets, MissingAndUnreadableFilesPlayAsSilenceWithOneWarningEach) {
  Logger log;
  Warnings warnings(log);
  auto audio = CreateOpenALAudio(root_.string(), log);
  for (const char* path : {"SFX/NoSuchSound", "SFX/Garbled"}) {
    SCOPED_TRACE(path);
    const auto clip = audio->LoadClip(path);
    audio->LoadClip(path);
    EXPECT_TRUE(clip->silent);
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    // Silence plays like any clip: a loop keeps going, a one-shot for the clip's length.
    const VoiceId voice = audio->Play(*clip, 1.0f, 1.0f, true);
    EXPECT_TRUE(audio->IsPlaying(voice));
    audio->Stop(voice);
  }
  ASSERT_EQ(warnings.lines.size(), 2u);
  EXPECT_NE(warnings.lines[0].find("SFX/NoSuchSound"), std::string::npos);
  EXPECT_NE(warnings.lines[1].find("Garbled"), std::string::npos);
}

// Runs in a child process of its own, since OpenAL Soft reads its driver list only once.
int PlayWithNoOutputDevice() {
  setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
  Logger log;
  Warnings warnings(log);
  auto audio = CreateOpenALAudio(DefaultAssetRoot().string(), log);
  const auto* silent = dynamic_cast<SilentAudio*>(audio.get());
  const auto clip = audio->LoadClip(kShortClip);
  const auto music = audio->LoadClip(kLongClip);
  const VoiceId shot = audio->Play(*clip, 1.0f, 1.0f, false);
  const VoiceId loop = audio->Play(*music, 1.0f, 1.0f, true);
  const bool startedBoth = audio->IsPlaying(shot) && audio->IsPlaying(loop);
  std::this_thread::sleep_for(std::chrono::duration<float>(clip->length + 0.1f));
  audio->Stop(loop);
  const struct {
    bool ok;
    const char* what;
  } checks[] = {
      {silent != nullptr, "not the silent device"},
      {warnings.lines.size() == 1, "not exactly one warning"},
      {!clip->silent && std::abs(clip->length - 0.15f) < 0.01f, "clip without its real length"},
      {startedBoth, "voices do not report playing"},
      {!audio->IsPlaying(shot), "the one-shot outlived its clip"},
      {!audio->IsPlaying(loop), "the loop did not stop"},
  };
  int failures = 0;
  for (const auto& check : checks) {
    if (!check.ok) {
      std::fprintf(stderr, "%s\n", check.what);
      ++failures;
    }
  }
  return failures;
}

TEST(NoOutputDevice, GivesASilentDeviceAfterOneWarning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(PlayWithNoOutputDevice()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace mb
