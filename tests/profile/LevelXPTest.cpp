// The level curve and the experience display: boundaries, very high levels, the stored record
// across a restart through the real settings file, and the bar counting up through levels.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/FileSettingsStore.h"
#include "engine/UI.h"
#include "events/SoundHandler.h"
#include "platform/headless/Headless.h"
#include "profile/GameStatsLevelXP.h"
#include "profile/UI_XpHandler.h"
#include "profile/XPTest.h"
#include "support/TempFolder.h"

namespace mb {
namespace {

// Pins down a quadratic curve on which level L starts at 25 x (L*L - L) XP, and the record and
// display built on it. The curve tests use a bare record; the others take an engine's own record
// from Instance, and the storage tests fill it with letsGo. The display tests call AddExperience,
// then VizualizeExperience, which credits the record at once. The bar catches up over later
// frames, so record and screen can differ until UpdateBar turns false.
struct Boundary {
  float xp;
  int level;
};
void PrintTo(const Boundary& c, std::ostream* out) { *out << c.xp << " XP"; }

class LevelBoundaries : public ::testing::TestWithParam<Boundary> {};

TEST_P(LevelBoundaries, TruncatesToTheLevelBegun) {
  GameStatsLevelXP record;
  EXPECT_EQ(record.LevelForXP(GetParam().xp), GetParam().level);
}

// The pairs straddle a level's start: 49 is still level 1 while 50 begins level 2, and likewise at
// 150 and 2250. XP below zero and NaN must come out as level 1, the lowest there is.
INSTANTIATE_TEST_SUITE_P(Curve, LevelBoundaries,
                         ::testing::Values(Boundary{0, 1}, Boundary{49, 1}, Boundary{50, 2}, Boundary{149, 2},
                                           Boundary{150, 3}, Boundary{2249, 9}, Boundary{2250, 10},
                                           Boundary{-5, 1}, Boundary{NAN, 1}));

TEST(LevelCurve, TableOfTheFirstTenLevels) {
  GameStatsLevelXP record;
  const float starts[] = {0, 50, 150, 300, 500, 750, 1050, 1400, 1800, 2250};
  for (int level = 1; level <= 10; ++level) {
    EXPECT_EQ(record.XPForLevel(level), starts[level - 1]) << "level " << level;
  }
}

// Every whole XP value maps to the largest level whose start it reaches, far beyond where
// single precision alone lands one level short at some boundaries (up to where
// float XP still holds every whole number).
TEST(LevelCurve, LevelForXPInvertsXPForLevelWhereverXPIsWhole) {
  GameStatsLevelXP record;
  // 16777216 is 2^24, beyond which a float can't hold odd whole numbers and start - 1 could round
  // back to start. The loop ends after level 819, which starts at 16748550; level 820 would start
  // at 16789500.
  for (int level = 1; record.XPForLevel(level) < 16777216.0f; ++level) {
    const float start = record.XPForLevel(level);
    EXPECT_EQ(record.LevelForXP(start), level) << "at the start of level " << level;
    if (level > 1) {
      EXPECT_EQ(record.LevelForXP(start - 1.0f), level - 1) << "just below level " << level;
    }
  }
}

// 50 x (L*L - L) leaves 32 bits from level 6555 on; the curve keeps climbing there.
TEST(LevelCurve, HighLevelsNeverWrapToNegativeXP) {
  GameStatsLevelXP record;
  // 50 x 6554 x 6553 is 2147418100, the last product under the signed 32-bit limit of 2147483647;
  // level 6555 would give 2148073500. The expected value is worked out in double and rounded to
  // float before halving, which loses nothing.
  EXPECT_EQ(record.XPForLevel(6554), static_cast<float>(50.0 * 6554.0 * 6553.0) * 0.5f);
  float previous = 0.0f;
  for (int level : {6554, 6555, 6556, 10000, 100000, 1000000}) {
    const float start = record.XPForLevel(level);
    EXPECT_GT(start, previous) << "level " << level;
    previous = start;
  }
  // The inverse has to take huge input too: 1e15 XP lies near level 6324555, so the bound leaves
  // room for rounding.
  EXPECT_GE(record.LevelForXP(1.0e15f), 6000000);
}

TEST(LevelRecord, ARestartKeepsProgressThroughTheSettingsFile) {
  test::TempFolder folder;
  {
    // This block plays the first program run. The store is declared before the runner so that it
    // outlives the engine that was handed it, and both are gone before the second run opens the
    // folder.
    FileSettingsStore store(folder.Path());
    HeadlessRunner runner;
    runner.engine().SetSettings(store);
    GameStatsLevelXP& record = GameStatsLevelXP::Instance(runner.engine());
    record.letsGo(store, runner.engine().Log());
    EXPECT_EQ(store.GetInt("Level"), 1) << "a first start stores the fresh record";
    record.xp = 1234.0f;
    record.level = record.LevelForXP(record.xp);
    record.letsUpdateXP(store);
    store.Save();
  }
  FileSettingsStore store(folder.Path());
  HeadlessRunner runner;
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(runner.engine());
  record.letsGo(store, runner.engine().Log());
  EXPECT_EQ(record.xp, 1234.0f);
  EXPECT_EQ(record.level, 7);
}

// A stored pair of keys and the record letsGo should make of it. The name also becomes the test's
// suffix, so it must be unique and hold just letters, digits and underscores.
struct StoredProfile {
  const char* name;
  float xp;
  int level;
  float restoredXP;
  int restoredLevel;
};
void PrintTo(const StoredProfile& c, std::ostream* out) { *out << c.name; }

class StoredProfiles : public ::testing::TestWithParam<StoredProfile> {};

TEST_P(StoredProfiles, TheLevelFollowsTheStoredXP) {
  HeadlessRunner runner;
  runner.settings.SetFloat("XP", GetParam().xp);
  runner.settings.SetInt("Level", GetParam().level);
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(runner.engine());
  record.letsGo(runner.settings, runner.engine().Log());
  EXPECT_EQ(record.xp, GetParam().restoredXP);
  EXPECT_EQ(record.level, GetParam().restoredLevel);
  EXPECT_EQ(runner.settings.GetInt("Level"), GetParam().restoredLevel) << "the keys hold the record afterwards";
  EXPECT_EQ(runner.settings.GetFloat("XP"), GetParam().restoredXP);
}

// The stored XP decides and the level is worked out anew: 300 XP gives level 4 even when the key
// says 99. Negative or NaN XP becomes 0, and a fraction is dropped, not rounded, so 49.75 turns
// into 49.
INSTANTIATE_TEST_SUITE_P(
    Profiles, StoredProfiles,
    ::testing::Values(StoredProfile{"Consistent", 300, 4, 300, 4}, StoredProfile{"EditedLevel", 300, 99, 300, 4},
                      StoredProfile{"Negative", -10, 3, 0, 1}, StoredProfile{"NotANumber", NAN, 3, 0, 1},
                      StoredProfile{"Fraction", 49.75f, 1, 49, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// A game scene's experience display with the scene's sound component.
struct XpScene {
  XpScene() {
    GameObject& object = runner.engine().World().Create("SP_GameHandler");
    sound = &object.AddComponent<SoundHandler>(GameVariant::SinglePlayer);
    xp = &object.AddComponent<SP_UI_XpHandler>();
    xp->sp_SoundHandler = sound;
    GameObject& panel = runner.engine().World().Create("Panel");
    xp->LevelPanelText = &runner.engine().World().Create("a", &panel).AddComponent<UIText>();
    xp->ActualLevelText = &runner.engine().World().Create("b", &panel).AddComponent<UIText>();
    xp->NextLevelText = &runner.engine().World().Create("c", &panel).AddComponent<UIText>();
    xp->LocalLevelText = &runner.engine().World().Create("d", &panel).AddComponent<UIText>();
    xp->XpProgressBarImage = &runner.engine().World().Create("e", &panel).AddComponent<UIImage>();
    xp->AwardText = &runner.engine().World().Create("f", &panel).AddComponent<UIText>();
    runner.Step();
    // Sounds from the first frame are thrown away, so Plays counts just what a test sets off.
    runner.audio.ClearPlays();
  }
  int Plays(const char* path) const { return static_cast<int>(runner.audio.PlaysOf(path).size()); }

  HeadlessRunner runner;
  SoundHandler* sound = nullptr;
  SP_UI_XpHandler* xp = nullptr;
};

TEST(XpDisplay, TheBarCountsUpThroughALevelInThreeSeconds) {
  XpScene s;
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(s.runner.engine());
  // Ten XP short of level 2, so an award of 30 crosses one boundary. The resulting 70 XP is 20
  // into level 2, which is 100 wide, hence "20 / 100" and a fill of 0.2 at the end.
  record.xp = 40.0f;
  s.xp->AddExperience(30);
  s.xp->VizualizeExperience();
  EXPECT_EQ(record.xp, 70.0f);
  EXPECT_EQ(record.level, 2);
  EXPECT_EQ(s.runner.settings.GetInt("Level"), 2) << "stored at once";
  EXPECT_EQ(s.xp->LevelPanelText->text, "40 / 50");
  EXPECT_EQ(s.xp->ActualLevelText->text, "1");
  EXPECT_EQ(s.xp->LocalLevelText->text, "1") << "the plate changes when the bar passes the level";
  EXPECT_EQ(s.xp->AwardText->text, "+30 XP");
  EXPECT_EQ(s.Plays("SFX/Chime"), 1);
  bool sawLevelTwo = false;
  float lastFill = 0.0f;
  // The fill is read after the frame that clears UpdateBar too, so lastFill ends up as the final
  // fill.
  while (s.xp->UpdateBar) {
    s.runner.Step();
    sawLevelTwo = sawLevelTwo || s.xp->ActualLevelText->text == "2";
    EXPECT_EQ(s.xp->LocalLevelText->text, s.xp->ActualLevelText->text) << "plate and bar agree";
    lastFill = s.xp->XpProgressBarImage->fillAmount;
  }
  EXPECT_TRUE(sawLevelTwo);
  EXPECT_EQ(s.xp->LocalLevelText->text, "2");
  EXPECT_NEAR(s.runner.engine().Time().time, 3.0f, 0.1f);
  EXPECT_EQ(s.Plays("SFX/Bling1"), 1) << "one level passed";
  EXPECT_EQ(s.xp->LevelPanelText->text, "20 / 100") << "counted from the level's start, as the fill is";
  EXPECT_EQ(s.xp->NextLevelText->text, "3");
  EXPECT_NEAR(lastFill, 0.2f, 0.02f);
}

TEST(XpDisplay, AnAwardOfNothingStillStoresChimesAndRuns) {
  XpScene s;
  s.xp->AddExperience(0);
  s.xp->VizualizeExperience();
  EXPECT_TRUE(s.runner.settings.HasKey("XP"));
  EXPECT_EQ(s.Plays("SFX/Chime"), 1);
  s.runner.RunFor(3.1f);
  EXPECT_FALSE(s.xp->UpdateBar);
  EXPECT_EQ(s.xp->LevelPanelText->text, "0 / 50");
  EXPECT_EQ(s.Plays("SFX/Bling1"), 0);
}

// The record jumps from level 1 to 10, faster than the bar can follow; when its time is up the
// display goes straight to the record's level. 2300 XP is 50 into level 10, which runs from 2250
// to 2750.
TEST(XpDisplay, ManyLevelsInOneAwardEndOnTheRecordsLevel) {
  XpScene s;
  s.xp->AddDuration = 2.5f / 60.0f;  // two frames of counting: not enough for nine levels
  s.xp->AddExperience(2300);
  s.xp->VizualizeExperience();
  s.runner.RunFor(0.2f);
  EXPECT_FALSE(s.xp->UpdateBar);
  EXPECT_EQ(s.xp->ActualLevelText->text, "10");
  EXPECT_EQ(s.xp->NextLevelText->text, "11");
  const GameStatsLevelXP& record = GameStatsLevelXP::Instance(s.runner.engine());
  EXPECT_EQ(s.xp->LevelPanelText->text, UI_XpHandler::FormatXP(2300.0f - record.XPForLevel(10)) + " / " +
                                            UI_XpHandler::FormatXP(record.XPForLevel(11) - record.XPForLevel(10)));
  EXPECT_EQ(s.xp->LocalLevelText->text, "10");
  EXPECT_EQ(s.Plays("SFX/Bling1"), 3) << "two passed frame by frame, then one at the end";
}

// AddExperience sets the pending award instead of adding to it, and the record changes in
// VizualizeExperience. From 0 XP the result is 20, not 120, so a caller must show one award before
// making the next.
TEST(XpDisplay, ASecondAwardBeforeShowingReplacesTheFirst) {
  XpScene s;
  s.xp->AddExperience(100);
  s.xp->AddExperience(20);
  s.xp->VizualizeExperience();
  EXPECT_EQ(GameStatsLevelXP::Instance(s.runner.engine()).xp, 20.0f);
}

TEST(XPTestComponent, LogsTheFormulasLines) {
  HeadlessRunner runner;
  std::vector<std::string> lines;
  runner.engine().Log().Subscribe([&lines](LogType, const std::string& line) { lines.push_back(line); });
  auto& probe = runner.engine().World().Create("XPTest").AddComponent<XPTest>();
  probe.XP = 150.0f;
  probe.Level = 5;
  probe.DebugLevelForXP();
  probe.DebugXPForLevel();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Current XP: 150 is Level: 3");
  EXPECT_EQ(lines[1], "Level: 5Needed XP: 600");
}

}  // namespace
}  // namespace mb
