// Every clip the sound components name decodes from assets/ into real samples of a plausible
// length, and the desktop device loads it as a sounding clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "events/SoundHandler.h"
#include "events/TutorialSoundHandler.h"
#include "events/UI_SoundHandler.h"
#include "platform/sdl/audio/OpenALAudio.h"
#include "platform/sdl/audio/SoundFile.h"

namespace mb {
namespace {

// Gathers the clip paths of the sound handlers and the tutorial music into one sorted list and
// runs two tests on each. One finds and decodes the file directly and judges its length and
// loudness; the other loads it through the audio device and compares the clip's length with the
// file's own information. CaseName turns each path into a test name.
std::vector<std::string> CataloguePaths() {
  std::vector<std::string> paths = SoundHandler::ResourcePaths();
  for (const auto& more : {UI_SoundHandler::ResourcePaths(), TutorialSoundHandler::ResourcePaths()}) {
    paths.insert(paths.end(), more.begin(), more.end());
  }
  paths.emplace_back(kTutorialMusicPath);
  std::sort(paths.begin(), paths.end());
  // unique drops only neighbouring duplicates, hence the sort before it. A path left in twice
  // would give two tests the same name, which GoogleTest rejects.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

class CatalogueClip : public testing::TestWithParam<std::string> {};

TEST_P(CatalogueClip, DecodesToRealSamplesOfAPlausibleLength) {
  const std::string& path = GetParam();
  const auto file = FindSoundFile(DefaultAssetRoot(), path);
  ASSERT_TRUE(file.has_value()) << "no sound file for " << path;
  const auto sound = DecodeSoundFile(*file);
  ASSERT_TRUE(sound.has_value()) << *file << " does not decode";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // Music gets its own, longer limits.
  const bool music = path.rfind("SFX/Music/", 0) == 0;
  const float seconds = sound->info.Seconds();
  EXPECT_GE(seconds, music ? 5.0f : 0.02f);
  EXPECT_LE(seconds, music ? 300.0f : 8.0f);
  // Compares by magnitude, since a wave swings both ways: -5000 counts as louder than 3000.
  const auto loudest = std::max_element(sound->samples.begin(), sound->samples.end(),
                                        [](int a, int b) { return std::abs(a) < std::abs(b); });
  EXPECT_GT(std::abs(static_cast<int>(*loudest)), 1000) << "the file holds (near) silence";
}

TEST_P(CatalogueClip, LoadsAsASoundingClip) {
  Logger log;
  log.SetStandardErrorSink(false);
  const auto device = CreateOpenALAudio(DefaultAssetRoot().string(), log);
  const auto clip = device->LoadClip(GetParam());
  EXPECT_FALSE(clip->silent);
  const auto info = ReadSoundInfo(*FindSoundFile(DefaultAssetRoot(), GetParam()));
  ASSERT_TRUE(info.has_value());
  EXPECT_FLOAT_EQ(clip->length, info->Seconds());
}

std::string CaseName(const testing::TestParamInfo<std::string>& info) {
  // Drops the first folder and its slash: "SFX/Music/Game" becomes "Music_Game". Without a slash,
  // find gives npos, and adding 1 wraps to 0, so the whole path is kept.
  std::string name = info.param.substr(info.param.find('/') + 1);
  // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueClip, testing::ValuesIn(CataloguePaths()), CaseName);

}  // namespace
}  // namespace mb
