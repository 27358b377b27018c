#pragma once
// The experience display of a game scene: adds the match's award to the progression record,
// stores it, and counts a bar up from the old to the new XP over three seconds, passing at most
// one level per frame.

#include <string>

#include "common/Variant.h"
#include "engine/Component.h"

namespace mb {

class SoundHandler;
enum class GameSound : int;
class UIImage;
class UIText;

class UI_XpHandler : public Component {
 public:
  explicit UI_XpHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Update() override;

  // Replaces the waiting award; it does not add up.
  void AddExperience(int ExpToAdd) { AddXP = static_cast<float>(ExpToAdd); }
  void VizualizeExperience() { SetXpProgressBar(); }
  void SetXpProgressBar();

  // Whole XP as shown on the panel: no decimals, halves to even.
  static std::string FormatXP(float value);

  const GameVariant Variant;
  SoundHandler* soundHandler = nullptr;
  SoundHandler*& sp_SoundHandler = soundHandler;
  UIText* LevelPanelText = nullptr;
  UIText* ActualLevelText = nullptr;
  UIText* NextLevelText = nullptr;
  UIImage* XpProgressBarImage = nullptr;
  UIText* LocalLevelText = nullptr;
  UIText* AwardText = nullptr;  // "+15 XP", the award being counted

  bool UpdateBar = false;
  float AddTime = 0.0f;
  float AddDuration = 3.0f;
  float StartXP = 0.0f;
  float TargetXP = 0.0f;
  float CurrentXP = 0.0f;
  int CurrentLevel = 1;
  float XpForCurrentLevel = 0.0f;
  float XpForNextLevel = 0.0f;
  float AddXP = 0.0f;

 private:
  void ShowTexts(float shownXP, int shownLevel);
  void Play(GameSound sound, float volume);
};

class SP_UI_XpHandler : public UI_XpHandler {
 public:
  SP_UI_XpHandler() : UI_XpHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
