/*
 * Holds the two audio switches in memory and mirrors them in the settings store as 1 or 0. Both
 * fields start as false, so LoadStats has to run before SaveStats: saving an unloaded holder would
 * store both switches as off.
 */
#include "profile/GameStatistics.h"

#include <memory>

#include "engine/Engine.h"

namespace mb {

GameStatistics& GameStatistics::Instance(Engine& engine) {
  if (auto* stats = engine.FindService<GameStatistics>()) {
    return *stats;
  }
  return engine.SetService(std::make_shared<GameStatistics>(engine));
}

void GameStatistics::ResetInstance(Engine& engine) {
  engine.SetService(std::make_shared<GameStatistics>(engine));
}

bool GameStatistics::LoadSwitch(const std::string& key) const {
  ISettingsStore& store = engine_->Settings();
  if (!store.HasKey(key)) {
    store.SetInt(key, 1);
    return true;
  }
  // Anything above 0 counts as on, so a stored 2 reads as on and a stored 0 or -1 as off.
  return store.GetInt(key) > 0;
}

void GameStatistics::StoreSwitch(const std::string& key, bool on) const {
  engine_->Settings().SetInt(key, on ? 1 : 0);
}

void GameStatistics::LoadStats() {
  UseSFX = LoadSwitch(SFXKey);
  UseBGM = LoadSwitch(BGMKey);
  loaded_ = true;
}

void GameStatistics::ActivateSFX(bool active) {
  UseSFX = active;
  StoreSwitch(SFXKey, active);
}

void GameStatistics::ActivateBGM(bool active) {
  UseBGM = active;
  StoreSwitch(BGMKey, active);
}

void GameStatistics::SaveStats() {
  StoreSwitch(SFXKey, UseSFX);
  StoreSwitch(BGMKey, UseBGM);
}

}  // namespace mb
