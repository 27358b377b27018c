// The local game-services account: signed in by a stored name, progress kept in the store.

#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "profile/LocalGameServices.h"

namespace mb {
namespace {

// Checks an account that lives entirely in a settings store: SignIn looks for the player-name key
// at the time of the call and answers through its callback, and ReportProgress keeps a value per
// achievement under ProgressKey. The same services object can be refused first and accepted once
// the name is stored.
TEST(LocalGameServices, SignedInOnceANameIsStored) {
  MemorySettingsStore store;
  LocalGameServices services(store);
  std::vector<bool> answers;
  services.SignIn([&](bool ok) { answers.push_back(ok); });
  EXPECT_FALSE(services.IsSignedIn());
  EXPECT_EQ(services.UserName(), "");

  store.SetString("MBT2_PlayerName", "Pebble");
  services.SignIn([&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(services.IsSignedIn());
  EXPECT_EQ(services.UserName(), "Pebble");
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST(LocalGameServices, AnEmptyStoredNameIsSignedInToo) {
  MemorySettingsStore store;
  LocalGameServices services(store);
  store.SetString("MBT2_PlayerName", "");
  // Starts false, so the check below also shows that the callback ran.
  bool answer = false;
  services.SignIn([&](bool ok) { answer = ok; });
  EXPECT_TRUE(services.IsSignedIn()) << "the start-up scene never asks again, so nothing could sign in later";
  EXPECT_TRUE(answer);
  EXPECT_EQ(services.UserName(), "");
}

TEST(LocalGameServices, ProgressIsKeptAndNeverGoesBack) {
  MemorySettingsStore store;
  LocalGameServices services(store);
  int completions = 0;
  // Three reports give two counted answers, because the second passes no callback. The last one,
  // 10 after 100, is still answered with success although the stored value stays at 100.
  services.ReportProgress("achievement_double_combo", 40.0, [&](bool ok) { completions += ok ? 1 : 0; });
  services.ReportProgress("achievement_double_combo", 100.0, nullptr);
  services.ReportProgress("achievement_double_combo", 10.0, [&](bool ok) { completions += ok ? 1 : 0; });
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(store.GetFloat(LocalGameServices::ProgressKey("achievement_double_combo")), 100.0f);
  EXPECT_FALSE(store.HasKey(LocalGameServices::ProgressKey("achievement_epic_combo")));
}

}  // namespace
}  // namespace mb
