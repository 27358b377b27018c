/*
 * Books a match's award first and animates it afterwards. SetXpProgressBar notes where the bar
 * starts and ends, writes the new XP and level into the progression record and stores them, so the
 * award does not depend on the count finishing. Update then moves the shown values towards the
 * target until the time is up and settles on the record's level. While the bar counts, the record
 * is already ahead of CurrentXP and CurrentLevel.
 */
#include "profile/UI_XpHandler.h"

#include "engine/Engine.h"
#include "engine/Rounding.h"
#include "engine/UI.h"
#include "events/SoundHandler.h"
#include "profile/GameStatsLevelXP.h"
#include "ui/UIHelpers.h"

namespace mb {

namespace {
constexpr GameSound kAwardSound = GameSound::Chime;
constexpr GameSound kLevelUpSound = GameSound::Bling1;
}  // namespace

using ui::SetText;

std::string UI_XpHandler::FormatXP(float value) {
  return std::to_string(static_cast<long long>(RoundToEven(value)));
}

void UI_XpHandler::Play(GameSound sound, float volume) {
  if (soundHandler) {
    soundHandler->PlayAudioClip(sound, volume, 1.0f);
  }
}

// The label counts within the level, from the same start as the bar's fill.
void UI_XpHandler::ShowTexts(float shownXP, int shownLevel) {
  // With the default threshold, level 2 runs from 50 to 150 XP, so 80 XP reads "30 / 100".
  SetText(LevelPanelText, FormatXP(shownXP - XpForCurrentLevel) + " / " + FormatXP(XpForNextLevel - XpForCurrentLevel));
  SetText(ActualLevelText, std::to_string(shownLevel));
  SetText(NextLevelText, std::to_string(shownLevel + 1));
  // The plate's level is the one the bar has reached.
  SetText(LocalLevelText, std::to_string(shownLevel));
}

void UI_XpHandler::SetXpProgressBar() {
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(engine());
  const int L = record.level;
  XpForNextLevel = record.XPForLevel(L + 1);
  XpForCurrentLevel = record.XPForLevel(L);
  StartXP = CurrentXP = record.xp;
  CurrentLevel = L;
  // AddXP stays set afterwards, so a second call awards it again, starting from the XP already
  // raised.
  TargetXP = record.xp + AddXP;
  record.xp = TargetXP;
  record.level = record.LevelForXP(TargetXP);
  ShowTexts(CurrentXP, CurrentLevel);
  SetText(AwardText, "+" + FormatXP(AddXP) + " XP");
  AddTime = 0.0f;
  Play(kAwardSound, 0.15f);
  UpdateBar = true;
  record.letsUpdateXP(engine().Settings());
}

void UI_XpHandler::Update() {
  if (!UpdateBar) {
    return;
  }
  AddTime += Time().deltaTime;
  const float t = AddTime / AddDuration;
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(engine());
  if (t <= 1.0f) {
    CurrentXP = StartXP + (TargetXP - StartXP) * t;
    // Landing exactly on the boundary still counts as the old level, with a full bar.
    if (CurrentXP <= XpForNextLevel) {
      const float span = XpForNextLevel - XpForCurrentLevel;
      if (XpProgressBarImage && span > 0.0f) {
        XpProgressBarImage->fillAmount = (CurrentXP - XpForCurrentLevel) / span;
      }
      ShowTexts(CurrentXP, CurrentLevel);
    } else {
      // This frame only moves the level and its bounds on; the fill follows in the next frame.
      ++CurrentLevel;
      XpForNextLevel = record.XPForLevel(CurrentLevel + 1);
      XpForCurrentLevel = record.XPForLevel(CurrentLevel);
      ShowTexts(CurrentXP, CurrentLevel);
      Play(kLevelUpSound, 0.05f);
    }
    return;
  }
  // One sound covers all levels still to pass, however many they are.
  if (CurrentLevel != record.level) {
    Play(kLevelUpSound, 0.05f);
  }
  // Levels the bar had no frames left to pass: the panel still names the record's next level.
  CurrentLevel = record.level;
  XpForCurrentLevel = record.XPForLevel(record.level);
  XpForNextLevel = record.XPForLevel(record.level + 1);
  ShowTexts(record.xp, record.level);
  UpdateBar = false;
}

}  // namespace mb
