#pragma once
// The progression record: level, experience and the single-player win tally, one per running
// program, reached through the engine it runs in; the quadratic level curve; storing the record.

namespace mb {

class Engine;
class ISettingsStore;
class Logger;

class GameStatsLevelXP {
 public:
  // The engine's record, created on first use.
  static GameStatsLevelXP& Instance(Engine& engine);

  // Total XP at which a level begins: threshold x (L*L - L) / 2. The product is whole; it is
  // formed wide enough never to wrap, so very high levels still climb.
  float XPForLevel(int incomingLevel) const;
  // The largest level whose start does not exceed the XP (at least 1).
  int LevelForXP(float incomingXP) const;

  // Writes level under "Level" and xp under "XP".
  void letsUpdateXP(ISettingsStore& store) const;
  // Start-up: checkUser takes up a stored profile, then stores the record.
  void letsGo(ISettingsStore& store, Logger& log);
  void checkUser(ISettingsStore& store, Logger& log);

  int XpThreshold = 50;
  int level = 1;
  float xp = 0.0f;
  int LocalWins = 0;
  int RemoteWins = 0;
};

}  // namespace mb
