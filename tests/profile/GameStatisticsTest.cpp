// The stored audio switches: first run, stored values, deletion, one holder per engine, and a
// restart through the real settings file.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/FileSettingsStore.h"
#include "platform/headless/Headless.h"
#include "profile/GameStatistics.h"
#include "support/TempFolder.h"

namespace mb {
namespace {

// Checks that the two audio switches survive between runs through the settings store. Each test
// fetches the engine's holder with Instance, loads it, and then compares its UseSFX and UseBGM
// fields with the stored integers, so that memory and store are checked against each other. A
// holder starts with both switches off, and a load fills them in and writes 1 for a missing key.
// Most state lives in a HeadlessRunner's own settings, while the restart test puts a file store in
// their place.
TEST(GameStatistics, FirstRunStoresBothSwitchesAsOn) {
  HeadlessRunner runner;
  GameStatistics& stats = GameStatistics::Instance(runner.engine());
  EXPECT_FALSE(stats.UseSFX) << "off until loaded";
  EXPECT_FALSE(stats.UseBGM);
  stats.InitializeStatistics();
  EXPECT_TRUE(stats.UseSFX);
  EXPECT_TRUE(stats.UseBGM);
  EXPECT_EQ(runner.settings.GetInt("Marbleton_SFXKey"), 1);
  EXPECT_EQ(runner.settings.GetInt("Marbleton_BGMKey"), 1);
}

struct StoredSwitch {
  int stored;
  bool on;
};
// Googletest finds this by argument-dependent lookup, so it must stay in the struct's namespace
// for failure messages to show the stored value.
void PrintTo(const StoredSwitch& c, std::ostream* out) { *out << c.stored; }


class StoredSwitches : public ::testing::TestWithParam<StoredSwitch> {};

TEST_P(StoredSwitches, AnythingAboveZeroReadsAsOn) {
  HeadlessRunner runner;
  runner.settings.SetInt("Marbleton_SFXKey", GetParam().stored);
  runner.settings.SetInt("Marbleton_BGMKey", GetParam().stored);
  GameStatistics& stats = GameStatistics::Instance(runner.engine());
  stats.LoadStats();
  EXPECT_EQ(stats.UseSFX, GetParam().on);
  EXPECT_EQ(stats.UseBGM, GetParam().on);
  EXPECT_EQ(runner.settings.GetInt("Marbleton_SFXKey"), GetParam().stored) << "loading rewrites nothing present";
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSwitches,
                         ::testing::Values(StoredSwitch{1, true}, StoredSwitch{2, true}, StoredSwitch{0, false},
                                           StoredSwitch{-1, false}),
                         [](const ::testing::TestParamInfo<StoredSwitch>& c) {
                           // Test names may not hold a minus sign, so -1 becomes "Minus1" while 2
                           // becomes "Stored2".
                           return c.param.stored < 0 ? "Minus" + std::to_string(-c.param.stored)
                                                     : "Stored" + std::to_string(c.param.stored);
                         });

TEST(GameStatistics, SwitchesAreStoredAtOnce) {
  HeadlessRunner runner;
  GameStatistics& stats = GameStatistics::Instance(runner.engine());
  stats.LoadStats();
  stats.ActivateSFX(false);
  // The fallback of 9 tells a missing key from a stored 0. The music key still reads 1 from the
  // load, so switching one sound leaves the other's key alone.
  EXPECT_EQ(runner.settings.GetInt("Marbleton_SFXKey", 9), 0);
  EXPECT_EQ(runner.settings.GetInt("Marbleton_BGMKey", 9), 1);
  stats.ActivateBGM(false);
  EXPECT_EQ(runner.settings.GetInt("Marbleton_BGMKey", 9), 0);

  // SaveStats writes what the holder has, even over a value changed behind its back.
  runner.settings.SetInt("Marbleton_SFXKey", 5);
  // The field is set directly, so the 1 read below can only come from SaveStats.
  stats.UseBGM = true;
  stats.SaveStats();
  EXPECT_EQ(runner.settings.GetInt("Marbleton_SFXKey"), 0);
  EXPECT_EQ(runner.settings.GetInt("Marbleton_BGMKey"), 1);
}

TEST(GameStatistics, DeletingEveryKeyTurnsBothSwitchesBackOnAtTheNextLoad) {
  HeadlessRunner runner;
  GameStatistics& stats = GameStatistics::Instance(runner.engine());
  stats.LoadStats();
  stats.ActivateSFX(false);
  runner.settings.SetString("MBT2_PlayerName", "");
  runner.settings.DeleteAll();
  // The same holder still has UseSFX false here, so the load has to replace that value and not
  // merely keep it when the key is gone.
  stats.LoadStats();
  EXPECT_TRUE(stats.UseSFX);
  EXPECT_EQ(runner.settings.GetInt("Marbleton_SFXKey"), 1);
  EXPECT_FALSE(runner.settings.HasKey("MBT2_PlayerName")) << "the next start asks for the name again";
}

TEST(GameStatistics, EachEngineHasItsOwnHolder) {
  HeadlessRunner first;
  HeadlessRunner second;
  second.settings.SetInt("Marbleton_SFXKey", 0);
  GameStatistics::Instance(first.engine()).LoadStats();
  // Loaded second and with SFX stored as 0, so a shared holder would show up as the first engine's
  // switch turning off.
  GameStatistics::Instance(second.engine()).LoadStats();

  EXPECT_NE(&GameStatistics::Instance(first.engine()), &GameStatistics::Instance(second.engine()));
  EXPECT_TRUE(GameStatistics::Instance(first.engine()).UseSFX);
  EXPECT_FALSE(GameStatistics::Instance(second.engine()).UseSFX);
}

TEST(GameStatistics, ResetGivesAFreshUnloadedHolder) {
  HeadlessRunner runner;
  GameStatistics::Instance(runner.engine()).LoadStats();
  GameStatistics::ResetInstance(runner.engine());
  // Fetched after the reset, so this names the new holder. Its key names are set even though
  // nothing has been loaded.
  const GameStatistics& fresh = GameStatistics::Instance(runner.engine());
  EXPECT_FALSE(fresh.Loaded());
  EXPECT_FALSE(fresh.UseSFX);
  EXPECT_EQ(fresh.SFXKey, "Marbleton_SFXKey");
  EXPECT_EQ(fresh.BGMKey, "Marbleton_BGMKey");
}

TEST(GameStatistics, ASwitchTurnedOffStaysOffAfterARestart) {
  test::TempFolder folder;
  {
    FileSettingsStore store(folder.Path());
    HeadlessRunner runner;
    // The file store must be in place before the statistics load, or they would use the runner's
    // in-memory settings. The store is declared before the runner, so it outlives the engine that
    // refers to it.
    runner.engine().SetSettings(store);
    GameStatistics& stats = GameStatistics::Instance(runner.engine());
    stats.InitializeStatistics();
    stats.ActivateBGM(false);
    stats.SaveStats();
  }
  // The first store and engine are gone by now, so the folder is all that carries the switches
  // over.
  FileSettingsStore store(folder.Path());
  HeadlessRunner runner;
  runner.engine().SetSettings(store);
  GameStatistics& stats = GameStatistics::Instance(runner.engine());
  stats.InitializeStatistics();
  EXPECT_TRUE(stats.UseSFX);
  EXPECT_FALSE(stats.UseBGM);
}

}  // namespace
}  // namespace mb
