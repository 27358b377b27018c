// The four sound components run headless through real frames: what their switches let through,
// one-shot players and their release, delayed sounds, the falling-blocks loop, the music.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "events/SoundHandler.h"
#include "events/TutorialSoundHandler.h"
#include "events/UI_SoundHandler.h"
#include "profile/GameStatistics.h"
#include "support/BoardFixture.h"

namespace mb {
namespace {

// Finds the players by object name, so renaming them would make every count zero. Objects already
// destroyed can still be in the list and are skipped. The const_cast only serves to reach the
// list, which is read and not changed.
std::size_t OneShotPlayers(const Engine& engine) {
  const auto& objects = const_cast<Engine&>(engine).World().Objects();
  return static_cast<std::size_t>(std::count_if(objects.begin(), objects.end(), [](const auto& o) {
    return !o->IsDestroyed() && o->name == "One shot audio";
  }));
}

// One sound component alone on a scene object, started.
template <class Kind>
struct SoundScene {
  SoundScene() {
    sound = &runner.engine().World().Create("Sound").AddComponent<Kind>();
    // One frame, so that the component has started before a test uses it.
    runner.Step();
  }
  GameStatistics& Stats() { return GameStatistics::Instance(runner.engine()); }
  HeadlessRunner runner;
  // Points into the runner's world, which holds the component; it is valid only as long as the
  // runner.
  Kind* sound = nullptr;
};

// ---- The differences between the four components, one row each.

struct ComponentCase {
  const char* name;
  // Adds the concrete component and hands it back as the common base, so one test body can drive
  // all the rows.
  std::function<SoundComponent&(GameObject&)> add;
  const char* sound0;       // entry 0 of its own list
  // False means the sound plays even with the SFX switch off.
  bool obeysUseSFX;
  bool scalesByMaster;
  int priority;
};
void PrintTo(const ComponentCase& c, std::ostream* out) { *out << c.name; }


// A component that is not a SwitchedSoundComponent is left untouched, which lets the test call
// this for every row.
void SetMasterVolume(SoundComponent& sound, float volume) {
  if (auto* switched = dynamic_cast<SwitchedSoundComponent*>(&sound)) {
    switched->MasterVolume = volume;
  }
}

class SoundComponents : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(SoundComponents, FollowTheirSwitchesAndVolumes) {
  const ComponentCase& c = GetParam();
  HeadlessRunner runner;
  SoundComponent& sound = c.add(runner.engine().World().Create("Sound"));
  runner.Step();
  // Set after the first frame, because starting a component can load the stored switches.
  GameStatistics::Instance(runner.engine()).ActivateSFX(false);

  sound.PlayAudioClip(0, 0.5f, 1.0f);
  EXPECT_EQ(runner.audio.Plays().size(), c.obeysUseSFX ? 0u : 1u);
  EXPECT_EQ(OneShotPlayers(runner.engine()), c.obeysUseSFX ? 0u : 1u) << "no player is even created";

  // A row that ignores the switch has already played once. Clearing the record makes the next play
  // entry 0 for each row.
  runner.audio.ClearPlays();
  GameStatistics::Instance(runner.engine()).ActivateSFX(true);
  SetMasterVolume(sound, 0.5f);
  // The requested 0.5 times the master volume of 0.5 gives 0.25 where the row scales, and stays
  // 0.5 where it does not. The pitch passes through unchanged in both cases.
  sound.PlayAudioClip(0, 0.5f, 1.25f);
  ASSERT_EQ(runner.audio.Plays().size(), 1u);
  const PlayRecord& play = runner.audio.Plays()[0];
  EXPECT_EQ(play.path, c.sound0);
  EXPECT_FLOAT_EQ(play.volume, c.scalesByMaster ? 0.25f : 0.5f);
  EXPECT_FLOAT_EQ(play.pitch, 1.25f);
  EXPECT_FALSE(play.loop);
  EXPECT_EQ(sound.PlayerPriority, c.priority);
  EXPECT_EQ(sound.PlayerMaxDistance, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SoundComponents,
    ::testing::Values(
        ComponentCase{"Online", [](GameObject& o) -> SoundComponent& { return o.AddComponent<SoundHandler>(); },
                      "SFX/BlockMoving", true, true, 128},
        ComponentCase{"SinglePlayer",
                      [](GameObject& o) -> SoundComponent& { return o.AddComponent<SP_SoundHandler>(); },
                      "SFX/BlockMoving", true, true, 128},
        ComponentCase{"Menu", [](GameObject& o) -> SoundComponent& { return o.AddComponent<UI_SoundHandler>(); },
                      "SFX/click", true, true, 96},
        ComponentCase{"Tutorial",
                      [](GameObject& o) -> SoundComponent& { return o.AddComponent<TutorialSoundHandler>(); },
                      "SFX/click", false, false, 128}),
    [](const ::testing::TestParamInfo<ComponentCase>& c) { return std::string(c.param.name); });

// ---- Catalogue

TEST(SoundCatalogue, ListsHoldTheirClipsByResourcePath) {
  SoundScene<SP_SoundHandler> scene;
  // Read through the base type: the single-player component carries the same lists as
  // SoundHandler.
  const SoundHandler& s = *scene.sound;
  EXPECT_EQ(s.GameSounds.size(), 31u);
  EXPECT_EQ(s.GameSounds[18]->path, "SFX/Win3");
  EXPECT_EQ(s.GameSounds[30]->path, "SFX/uplift");
  EXPECT_EQ(s.GameComboVoices.size(), 7u);
  EXPECT_EQ(s.GameComboVoices[6]->path, "SFX/Voices/epic_combo");
  // In order of block type code, since the loop uses the index as the type passed to RunVoices.
  const char* firstVoices[] = {"diamonds", "coins", "staaaaar", "banana_split", "wonderfuil", "oookay",
                               "lutschi_butschi"};
  for (int type = 0; type < 7; ++type) {
    ASSERT_NE(s.RunVoices(type), nullptr);
    EXPECT_EQ(s.RunVoices(type)->size(), 9u);
    EXPECT_EQ(s.RunVoices(type)->front()->path, std::string("SFX/Voices/") + firstVoices[type]) << type;
  }
  EXPECT_EQ(s.GameVoicesCoins[5]->path, "SFX/Voices/i_need_a_dollar");
  // One below and one above the valid range of 0 to 6: both give null and not an empty list, so
  // callers have to check.
  EXPECT_EQ(s.RunVoices(-1), nullptr);
  EXPECT_EQ(s.RunVoices(7), nullptr);
}

// ---- One-shot players

TEST(OneShot, PlayerGoesWhenTheClipHasPlayedOrAtItsReleaseTime) {
  SoundScene<SoundHandler> scene;
  // A made-up clip of 12 s replaces entry 18, so the test does not depend on the length of a real
  // file and the 8 s release falls well before the clip's end.
  auto longClip = std::make_shared<AudioClip>();
  longClip->path = "SFX/Long";
  longClip->length = 12.0f;
  scene.sound->GameSounds[18] = longClip;

  scene.sound->PlayAudioClip(18, 0.15f, 1.0f, 8.0f);
  // No release time given, so this player should last as long as its clip.
  scene.sound->PlayAudioClip(18, 0.15f, 1.0f);
  ASSERT_EQ(scene.runner.audio.Plays().size(), 2u);
  // Both plays have the same path, so only the voice ids tell the released one from the one left
  // to finish.
  const VoiceId cut = scene.runner.audio.Plays()[0].voice;
  const VoiceId whole = scene.runner.audio.Plays()[1].voice;

  // Just short of 8 s both are alive. The next 0.2 s bring the time to 8.1 s, past the release,
  // and the last 4 s to 12.1 s, past the end of the clip.
  scene.runner.RunFor(7.9f);
  EXPECT_TRUE(scene.runner.audio.IsPlaying(cut));
  EXPECT_EQ(OneShotPlayers(scene.runner.engine()), 2u);
  scene.runner.RunFor(0.2f);
  EXPECT_FALSE(scene.runner.audio.IsPlaying(cut)) << "cut off after 8 s although the clip runs 12";
  EXPECT_TRUE(scene.runner.audio.IsPlaying(whole));
  EXPECT_EQ(OneShotPlayers(scene.runner.engine()), 1u);
  scene.runner.RunFor(4.0f);
  EXPECT_EQ(OneShotPlayers(scene.runner.engine()), 0u);
}

TEST(OneShot, ASoundNumberOutsideTheListIsLoggedAndIgnored) {
  SoundScene<SoundHandler> scene;
  std::vector<std::string> errors;
  scene.runner.engine().Log().Subscribe([&](LogType type, const std::string& line) {
    if (type == LogType::Error) {
      errors.push_back(line);
    }
  });
  // The list has 31 entries, so 31 is the first number beyond its end. It and -1 each log one
  // error and start nothing.
  scene.sound->PlayAudioClip(31, 1.0f, 1.0f);
  scene.sound->PlayAudioClip(-1, 1.0f, 1.0f);
  EXPECT_TRUE(scene.runner.audio.Plays().empty());
  EXPECT_EQ(errors.size(), 2u);
}

// ---- Banner hooks

struct HookCase {
  const char* name;
  // A member function pointer, so each row can name its hook and one test body can call them all.
  void (SoundComponent::*hook)(int);
  float volume;
  bool randomPitch;
};
void PrintTo(const HookCase& c, std::ostream* out) { *out << c.name; }


class BannerHooks : public ::testing::TestWithParam<HookCase> {};

TEST_P(BannerHooks, PlayAtTheirVolumeAndPitch) {
  SoundScene<SoundHandler> scene;
  // Enough draws for the lowest and highest pitch to lie more than half of the 0.4 wide range
  // apart. A fixed pitch would leave them equal.
  for (int i = 0; i < 200; ++i) {
    (scene.sound->*GetParam().hook)(27);
  }
  const auto plays = scene.runner.audio.PlaysOf("SFX/click");
  ASSERT_EQ(plays.size(), 200u);
  // Start values outside the allowed range on the wrong side, so the very first play replaces
  // both.
  float lowest = 2.0f;
  float highest = 0.0f;
  for (const PlayRecord& p : plays) {
    EXPECT_FLOAT_EQ(p.volume, GetParam().volume);
    lowest = std::min(lowest, p.pitch);
    highest = std::max(highest, p.pitch);
  }
  if (GetParam().randomPitch) {
    EXPECT_GE(lowest, 0.8f);
    EXPECT_LE(highest, 1.2f);
    EXPECT_GT(highest - lowest, 0.2f) << "the pitch is drawn, not fixed";
  } else {
    EXPECT_EQ(lowest, 1.0f);
    EXPECT_EQ(highest, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, BannerHooks,
    ::testing::Values(HookCase{"Low", &SoundComponent::PlaySoundLowVolume, 0.075f, false},
                      HookCase{"Med", &SoundComponent::PlaySoundMedVolume, 0.15f, false},
                      HookCase{"High", &SoundComponent::PlaySoundHighVolume, 0.25f, false},
                      HookCase{"RandomLow", &SoundComponent::PlaySoundWithRandomPitchLowVolume, 0.075f, true},
                      HookCase{"RandomMed", &SoundComponent::PlaySoundWithRandomPitchMedVolume, 0.15f, true},
                      HookCase{"RandomHigh", &SoundComponent::PlaySoundWithRandomPitchHighVolume, 0.25f, true}),
    [](const ::testing::TestParamInfo<HookCase>& c) { return std::string(c.param.name); });

// ---- Delayed sounds

TEST(DelayedSounds, TwoDueInTheSameFrameBothStartInIt) {
  SoundScene<SoundHandler> scene;
  SoundHandler& s = *scene.sound;
  // The last argument is the delay: two sounds are due after 0.5 s and the third after 2 s. The
  // first two come from different lists, so an entry has to remember its list as well as its
  // number.
  s.PlayAudioClipDelayed(s.GameComboVoices, 0, 0.25f, 1.0f, 0.5f);
  s.PlayAudioClipDelayed(s.GameVoicesCoins, 5, 0.2f, 1.1f, 0.5f);
  s.PlayAudioClipDelayed(s.GameSounds, 28, 0.05f, 1.0f, 2.0f);
  // At 0.45 s nothing is due yet; 0.1 s later the first two are, and the third still has about
  // 1.45 s to go.
  scene.runner.RunFor(0.45f);
  EXPECT_TRUE(scene.runner.audio.Plays().empty());
  scene.runner.RunFor(0.1f);
  const auto& plays = scene.runner.audio.Plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].path, "SFX/Voices/double_combo");
  EXPECT_EQ(plays[1].path, "SFX/Voices/i_need_a_dollar");
  // Equal times prove they started in the same frame. If removing a played entry made the walk
  // skip its neighbour, the second sound would come a frame late.
  EXPECT_EQ(plays[0].time, plays[1].time);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.2f);
  EXPECT_FLOAT_EQ(plays[1].pitch, 1.1f);
  EXPECT_EQ(s.DelayedSoundEvents.size(), 1u) << "the played ones leave the list, the later one waits";
}

TEST(DelayedSounds, RequestsWhileSoundIsOffAreForgotten) {
  SoundScene<SoundHandler> scene;
  scene.Stats().ActivateSFX(false);
  // The switch is checked when the sound is requested, so nothing enters the list. Switching sound
  // back on and running well past the 0.1 s delay must not bring it back.
  scene.sound->PlayAudioClipDelayed(scene.sound->GameSounds, 29, 0.25f, 1.0f, 0.1f);
  EXPECT_TRUE(scene.sound->DelayedSoundEvents.empty());
  scene.Stats().ActivateSFX(true);
  scene.runner.RunFor(1.0f);
  EXPECT_TRUE(scene.runner.audio.Plays().empty());
}

TEST(DelayedSounds, WaitingSoundsOutlastSoundBeingOffAndPlayOnceItIsBack) {
  SoundScene<SoundHandler> scene;
  // Requested while sound is on, so it is queued; the switch goes off only afterwards. This is the
  // opposite order to the test above.
  scene.sound->PlayAudioClipDelayed(scene.sound->GameSounds, 29, 0.25f, 1.0f, 0.2f);
  scene.Stats().ActivateSFX(false);
  scene.runner.RunFor(1.0f);
  EXPECT_TRUE(scene.runner.audio.Plays().empty());
  EXPECT_EQ(scene.sound->DelayedSoundEvents.size(), 1u);
  scene.Stats().ActivateSFX(true);
  // The sound has been overdue for about 0.8 s, so a single frame is enough to play it, once, and
  // clear it from the list.
  scene.runner.Step();
  EXPECT_EQ(scene.runner.audio.PlaysOf("SFX/Voices/hurry_up").size(), 1u);
  EXPECT_TRUE(scene.sound->DelayedSoundEvents.empty());
}

// ---- Falling-blocks loop on a real board

class FallingLoop : public ::testing::Test {
 protected:
  // The first frame runs before each test, so the loop's source exists when Loop() dereferences
  // it.
  FallingLoop() { f.runner.Step(); }
  AudioSource& Loop() { return *f.sound->BlockFallSource; }
  GameStatistics& Stats() { return GameStatistics::Instance(f.engine()); }
  test::BoardFixture f;
};

TEST_F(FallingLoop, PlaysWhileBlocksDropAndStopsWhenTheyLand) {
  ASSERT_NE(f.sound->BlockFallSource, nullptr);
  EXPECT_EQ(Loop().clip->path, "SFX/BlockDrop");
  // A lone block with nothing under it, so DropCheck has something to drop.
  f.Place({".....", "1....", ".....", ".....", "....."});
  f.runner.Step();
  ASSERT_TRUE(f.board->DropCheck());
  // The loop starts in a frame after the drop has begun, not inside DropCheck. The step after
  // Settle below is there for the same reason when the loop stops.
  f.runner.Step();
  EXPECT_TRUE(Loop().IsPlaying());
  const auto loops = f.runner.audio.PlaysOf("SFX/BlockDrop");
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_TRUE(loops[0].loop);
  f.Settle();
  f.runner.Step();
  EXPECT_FALSE(Loop().IsPlaying());
  EXPECT_EQ(f.runner.audio.PlaysOf("SFX/BlockDrop").size(), 1u) << "one loop for the whole fall";
}

TEST_F(FallingLoop, KeepsPlayingWhenSoundIsSwitchedOffMidFall) {
  // The flag is set by hand in place of a real drop, so the test decides how long the fall lasts.
  f.board->BlockFall = true;
  f.runner.Step();
  ASSERT_TRUE(Loop().IsPlaying());
  // The switch matters only when a loop is about to start. The one already sounding ends when
  // BlockFall is cleared.
  Stats().ActivateSFX(false);
  f.runner.RunFor(0.5f);
  EXPECT_TRUE(Loop().IsPlaying()) << "the fall that is sounding runs to its end";
  f.board->BlockFall = false;
  f.runner.Step();
  EXPECT_FALSE(Loop().IsPlaying());
  // A new fall has to begin from a cleared flag; the frame in between is what lets the component
  // see the old one end.
  f.board->BlockFall = true;
  f.runner.Step();
  EXPECT_FALSE(Loop().IsPlaying()) << "a new fall stays silent while sound is off";
}

// ---- Music, for both components that have it

struct MusicCase {
  const char* name;
  // Returns the switched base type, which is where the music source and its start and stop are
  // reached.
  std::function<SwitchedSoundComponent&(GameObject&)> add;
  const char* music;
};
void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }


class Music : public ::testing::TestWithParam<MusicCase> {
 protected:
  // Adds the row's component and runs one frame, so BGMSource is ready when a test body begins.
  void SetUp() override {
    sound = &GetParam().add(runner.engine().World().Create("Sound"));
    runner.Step();
  }
  GameStatistics& Stats() { return GameStatistics::Instance(runner.engine()); }
  HeadlessRunner runner;
  SwitchedSoundComponent* sound = nullptr;
};

TEST_P(Music, StartsOnlyWhenMusicIsOnAndOnce) {
  ASSERT_NE(sound->BGMSource, nullptr);
  EXPECT_EQ(sound->BGMSource->clip->path, GetParam().music);
  // Called twice in a row: a restart would leave two plays in the record, where exactly one is
  // expected.
  sound->BGMStart();
  sound->BGMStart();
  runner.Step();
  const auto plays = runner.audio.PlaysOf(GetParam().music);
  ASSERT_EQ(plays.size(), 1u) << "a second start leaves the playing music alone";
  EXPECT_TRUE(plays[0].loop);
  EXPECT_TRUE(sound->BGMSource->IsPlaying());
}

TEST_P(Music, StaysSilentWithMusicOffButStopsWhateverTheSwitch) {
  Stats().ActivateBGM(false);
  sound->BGMStart();
  EXPECT_FALSE(sound->BGMSource->IsPlaying());
  EXPECT_TRUE(runner.audio.PlaysOf(GetParam().music).empty());

  // The music is started with the switch on, and the switch goes off before the stop. If BGMStop
  // obeyed the switch as BGMStart does, running music could no longer be ended.
  Stats().ActivateBGM(true);
  sound->BGMStart();
  Stats().ActivateBGM(false);
  sound->BGMStop();
  EXPECT_FALSE(sound->BGMSource->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Players, Music,
    ::testing::Values(
        MusicCase{"Game", [](GameObject& o) -> SwitchedSoundComponent& { return o.AddComponent<SP_SoundHandler>(); },
                  kGameMusicPath},
        MusicCase{"Menu", [](GameObject& o) -> SwitchedSoundComponent& { return o.AddComponent<UI_SoundHandler>(); },
                  kMenuMusicPath}),
    [](const ::testing::TestParamInfo<MusicCase>& c) { return std::string(c.param.name); });

// ---- Switches loaded by the first sound component when no menu did it

TEST(SoundSwitches, AGameSceneStartedWithoutTheMenuUsesTheStoredChoice) {
  HeadlessRunner runner;
  // Stored before the first frame, because that is when the component loads the switches.
  runner.settings.SetInt("Marbleton_SFXKey", 0);
  auto& sound = runner.engine().World().Create("Sound").AddComponent<SoundHandler>();
  runner.Step();
  EXPECT_TRUE(GameStatistics::Instance(runner.engine()).Loaded());
  // The number is valid and would normally play, so the silence comes from the stored 0.
  sound.PlayAudioClip(2, 0.2f, 1.0f);
  EXPECT_TRUE(runner.audio.Plays().empty());
  // Only the SFX key was stored. The missing music key counts as on, and the load writes it back
  // as 1.
  EXPECT_EQ(runner.settings.GetInt("Marbleton_BGMKey"), 1) << "the missing switch is stored as on";
}

}  // namespace
}  // namespace mb
