#pragma once
// The progression record: level, experience and the single-player win tally, one per running
// program, reached through the engine it runs in.

namespace mb {

class Engine;

class GameStatsLevelXP {
 public:
  // The engine's record, created on first use.
  static GameStatsLevelXP& Instance(Engine& engine);

  int XpThreshold = 50;
  int level = 1;
  float xp = 0.0f;
  int LocalWins = 0;
  int RemoteWins = 0;
};

}  // namespace mb
