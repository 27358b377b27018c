#include "profile/GameStatsLevelXP.h"

#include <memory>

#include "engine/Engine.h"

namespace mb {

GameStatsLevelXP& GameStatsLevelXP::Instance(Engine& engine) {
  if (auto* record = engine.FindService<GameStatsLevelXP>()) {
    return *record;
  }
  return engine.SetService(std::make_shared<GameStatsLevelXP>());
}


}  // namespace mb
