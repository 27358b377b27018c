#include "profile/GameStatsLevelXP.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "profile/GameStatistics.h"

namespace mb {

GameStatsLevelXP& GameStatsLevelXP::Instance(Engine& engine) {
  if (auto* record = engine.FindService<GameStatsLevelXP>()) {
    return *record;
  }
  return engine.SetService(std::make_shared<GameStatsLevelXP>());
}

float GameStatsLevelXP::XPForLevel(int incomingLevel) const {
  // Exact wherever a 32-bit product would be; beyond that it would wrap to negative XP.
  const double l = incomingLevel;
  const double product = static_cast<double>(XpThreshold) * (l * l - l);
  return static_cast<float>(product) * 0.5f;
}

int GameStatsLevelXP::LevelForXP(float incomingXP) const {
  if (!(incomingXP > 0.0f) || XpThreshold <= 0) {
    return 1;
  }
  const float root = std::sqrt(incomingXP * 8.0f / static_cast<float>(XpThreshold) + 1.0f);
  const float estimate = (root + 1.0f) * 0.5f;
  int L = estimate >= 2.0e9f ? 2000000000 : static_cast<int>(estimate);
  // Single precision can land one level off right at a boundary of a high level.
  while (L > 1 && XPForLevel(L) > incomingXP) {
    --L;
  }
  while (L < 2000000000 && XPForLevel(L + 1) <= incomingXP) {
    ++L;
  }
  return L < 1 ? 1 : L;
}

void GameStatsLevelXP::letsUpdateXP(ISettingsStore& store) const {
  store.SetInt(kLevelKey, level);
  store.SetFloat(kXPKey, xp);
}

void GameStatsLevelXP::letsGo(ISettingsStore& store, Logger& log) { checkUser(store, log); }

void GameStatsLevelXP::checkUser(ISettingsStore& store, Logger& log) {
  // Progress survives a restart. The level is derived from the XP, so a damaged or edited
  // "Level" cannot disagree with it.
  if (store.HasKey(kXPKey)) {
    const float stored = store.GetFloat(kXPKey);
    if (std::isfinite(stored) && stored >= 0.0f) {
      xp = std::floor(stored);
      level = LevelForXP(xp);
      if (store.HasKey(kLevelKey) && store.GetInt(kLevelKey) != level) {
        log.Warning("Stored level " + std::to_string(store.GetInt(kLevelKey)) + " does not match " +
                    std::to_string(static_cast<long long>(xp)) + " XP; using level " + std::to_string(level));
      }
    } else {
      log.Warning("Stored XP is not a whole positive number; starting again from level 1");
    }
  }
  letsUpdateXP(store);
}

}  // namespace mb
