#pragma once
// The game-services account kept on this machine: signed in once a player name is stored, empty
// or not (the user name is that name), and achievement progress kept in the settings store.

#include <string>

#include "engine/GameServices.h"

namespace mb {

class ISettingsStore;

class LocalGameServices : public IGameServices {
 public:
  explicit LocalGameServices(ISettingsStore& settings) : settings_(settings) {}

  bool IsSignedIn() const override;
  void SignIn(std::function<void(bool success)> completion) override;
  std::string UserName() const override;
  void ReportProgress(const std::string& achievementId, double progress,
                      std::function<void(bool success)> completion) override;

  // Where an achievement's progress is kept.
  static std::string ProgressKey(const std::string& achievementId) { return "Achievement_" + achievementId; }

 private:
  ISettingsStore& settings_;
};

}  // namespace mb
