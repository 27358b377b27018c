// Every clip the sound components load is a real file in assets/: a missing or misnamed file
// would otherwise play as silence without a word.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "events/SoundHandler.h"
#include "events/TutorialSoundHandler.h"
#include "events/UI_SoundHandler.h"
#include "platform/headless/Headless.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// The zeros mean nothing was read, and they fail each of the format checks in the test below.
struct WavFormat {
  std::uint16_t encoding = 0;  // 1: PCM
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
};

// The "fmt " chunk of a RIFF WAVE file; all zero when there is none.
WavFormat ReadFormat(const fs::path& file) {
  WavFormat format;
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  // Bytes 4 to 7 hold the RIFF size and are left unchecked; only the two tags decide whether the
  // chunks are walked.
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return format;
  }
  char header[8];
  // Each chunk starts with a four-byte tag and a four-byte length. Other chunks may come before
  // the format, so the walk goes on until it is found or the file ends.
  while (in.read(header, 8)) {
    std::uint32_t size = 0;
    std::memcpy(&size, header + 4, 4);
    if (std::memcmp(header, "fmt ", 4) == 0) {
      char body[16];
      // Bytes 8 to 13 of the body, the byte rate and block alignment, are skipped. A chunk that is
      // too short leaves the format all zero.
      if (size >= 16 && in.read(body, 16)) {
        std::memcpy(&format.encoding, body, 2);
        std::memcpy(&format.channels, body + 2, 2);
        std::memcpy(&format.rate, body + 4, 4);
        std::memcpy(&format.bits, body + 14, 2);
      }
      return format;
    }
    // RIFF pads chunks to an even length without counting the pad byte: a size of 5 means skipping
    // 6. Without this the next header would be read one byte off.
    in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
  }
  return format;
}

std::vector<std::string> AllResourcePaths() {
  std::vector<std::string> paths = SoundHandler::ResourcePaths();
  for (const auto& more : {UI_SoundHandler::ResourcePaths(), TutorialSoundHandler::ResourcePaths()}) {
    paths.insert(paths.end(), more.begin(), more.end());
  }
  paths.emplace_back(kTutorialMusicPath);  // for the tutorial scene, which has no music player of its own
  return paths;
}

TEST(SoundFiles, EveryResourcePathIsAMonoSixteenBitWav) {
  const fs::path root = DefaultAssetRoot();
  for (const std::string& path : AllResourcePaths()) {
    SCOPED_TRACE(path);
    const auto file = FindSoundFile(root, path);
    // An assertion here ends the whole test, so the paths after the first missing file are not
    // looked at in that run.
    ASSERT_TRUE(file.has_value()) << "no file for it under " << root;
    EXPECT_EQ(file->extension(), ".wav");
    const auto length = WavLengthSeconds(*file);
    ASSERT_TRUE(length.has_value()) << "not a PCM WAV file";
    EXPECT_GT(*length, 0.02f);
    const WavFormat format = ReadFormat(*file);
    EXPECT_EQ(format.encoding, 1);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.rate, 22050u);
    EXPECT_EQ(format.bits, 16);
  }
}

// What the components really load, looked at through their own lists.
std::vector<const AudioClip*> LoadedClips(const SoundComponent& sound) {
  std::vector<const AudioClip*> clips;
  auto add = [&](const ClipList& list) {
    for (const auto& clip : list) {
      clips.push_back(clip.get());
    }
  };
  add(sound.OwnSounds());
  if (const auto* game = dynamic_cast<const SoundHandler*>(&sound)) {
    // Only types 0 to 6 have a voice list. RunVoices returns null for others, so the dereference
    // below depends on this range.
    for (int type = 0; type < 7; ++type) {
      add(*game->RunVoices(type));
    }
    add(game->GameComboVoices);
    clips.push_back(game->BlockFallSource->clip.get());
  }
  // A separate check and not an else, because a game sound component is also a switched one and
  // adds its music on top of its voices.
  if (const auto* switched = dynamic_cast<const SwitchedSoundComponent*>(&sound)) {
    clips.push_back(switched->BGMSource->clip.get());
  }
  return clips;
}

template <class Kind>
void ExpectEveryLoadedClipFound(const std::vector<std::string>& declared) {
  HeadlessRunner runner;
  const Kind& sound = runner.engine().World().Create("Sound").template AddComponent<Kind>();
  // The component needs its first frame before its clips are looked at.
  runner.Step();
  std::set<std::string> loaded;
  for (const AudioClip* clip : LoadedClips(sound)) {
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->silent) << clip->path << " has no sound file";
    loaded.insert(clip->path);
  }
  // Compared as sets, so a path used twice counts once. The match works both ways: a clip loaded
  // but not declared fails, and so does one declared but never loaded.
  EXPECT_EQ(loaded, std::set<std::string>(declared.begin(), declared.end()))
      << "the checked paths and the loaded ones must be the same list";
}

TEST(SoundFiles, NoComponentLoadsASilentStandIn) {
  ExpectEveryLoadedClipFound<SoundHandler>(SoundHandler::ResourcePaths());
  // The single-player kind has no list of its own here; it must load exactly what SoundHandler
  // declares.
  ExpectEveryLoadedClipFound<SP_SoundHandler>(SoundHandler::ResourcePaths());
  ExpectEveryLoadedClipFound<UI_SoundHandler>(UI_SoundHandler::ResourcePaths());
  ExpectEveryLoadedClipFound<TutorialSoundHandler>(TutorialSoundHandler::ResourcePaths());
}

TEST(SoundFiles, TheLongerClipsFitTheirReleaseTimes) {
  // The match-end sounds are released after 8 s and 3 s; the falling loop must be short.
  HeadlessRunner runner;
  const auto& sound = runner.engine().World().Create("Sound").AddComponent<SoundHandler>();
  runner.Step();
  // A clip that outlasts its release time is cut off while still playing, as the one-shot tests
  // show with a 12 s clip.
  EXPECT_LE(sound.GameSounds[18]->length, 8.0f);
  EXPECT_LE(sound.GameSounds[19]->length, 8.0f);
  EXPECT_LE(sound.GameSounds[24]->length, 3.0f);
  EXPECT_LE(sound.GameSounds[25]->length, 3.0f);
  EXPECT_LE(sound.BlockFallSource->clip->length, 2.0f);
}

}  // namespace
}  // namespace mb
