#pragma once
// The two stored audio switches that every sound component and menu consults, and the names of
// every key the game keeps in the settings store. One holder per running engine.

#include <string>

namespace mb {

class Engine;

// The complete set of stored keys.
inline constexpr const char* kSFXKey = "Marbleton_SFXKey";       // int: 1 on, 0 off
inline constexpr const char* kBGMKey = "Marbleton_BGMKey";       // int: 1 on, 0 off
inline constexpr const char* kPlayerNameKey = "MBT2_PlayerName";  // string
inline constexpr const char* kLevelKey = "Level";                 // int
inline constexpr const char* kXPKey = "XP";                       // float

class GameStatistics {
 public:
  // The engine's holder, created unloaded on first use: each engine (each device in a test
  // process) has its own.
  static GameStatistics& Instance(Engine& engine);
  // Replaces the holder by a fresh, unloaded one.
  static void ResetInstance(Engine& engine);

  explicit GameStatistics(Engine& engine) : engine_(&engine) {}

  void InitializeStatistics() { LoadStats(); }
  // Reads both switches; a switch with no stored value is stored as on.
  void LoadStats();
  void ActivateSFX(bool active);
  void ActivateBGM(bool active);
  void SaveStats();

  // True once LoadStats has run on this holder.
  bool Loaded() const { return loaded_; }

  std::string SFXKey = kSFXKey;
  std::string BGMKey = kBGMKey;
  bool UseSFX = false;
  bool UseBGM = false;

 private:
  bool LoadSwitch(const std::string& key) const;
  void StoreSwitch(const std::string& key, bool on) const;

  Engine* engine_;  // its settings store is read each time: the platform may swap it after start
  bool loaded_ = false;
};

}  // namespace mb
