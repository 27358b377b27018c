/*
 * Answers game-services calls from the settings store alone, so a completion callback runs before
 * SignIn or ReportProgress returns.
 */
#include "profile/LocalGameServices.h"

#include <algorithm>

#include "engine/Settings.h"

namespace mb {

namespace {
const char* const kPlayerNameKey = "MBT2_PlayerName";
}

bool LocalGameServices::IsSignedIn() const { return !UserName().empty(); }

void LocalGameServices::SignIn(std::function<void(bool success)> completion) {
  if (completion) {
    completion(IsSignedIn());
  }
}

std::string LocalGameServices::UserName() const { return settings_.GetString(kPlayerNameKey); }

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool success)> completion) {
  // Progress never goes back, as on a real account.
  const std::string key = ProgressKey(achievementId);
  // A first report is compared with 0, so a negative one is kept as 0. After 60, a report of 40
  // leaves 60 in place.
  const float kept = std::max(settings_.GetFloat(key, 0.0f), static_cast<float>(progress));
  settings_.SetFloat(key, kept);
  if (completion) {
    completion(true);
  }
}

}  // namespace mb
