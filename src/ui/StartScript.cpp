/*
 * A player name is read from the settings or asked for, passed to the network manager, and then
 * the main menu is loaded in the background. Start goes straight on when a name is stored and
 * otherwise leaves it to button_SavePlayerName; both paths end in Activate, which sets the timer
 * that Update waits for.
 */
#include "ui/StartScript.h"

#include "engine/Engine.h"
#include "engine/UI.h"
#include "online/NetworkManager.h"
#include "profile/GameStatistics.h"
#include "profile/GameStatsLevelXP.h"
#include "ui/UIHelpers.h"

namespace mb {

void StartScript::Start() {
  engine().Platform().SetKeepScreenAwake(true);
  ISettingsStore& store = engine().Settings();
  if (!store.HasKey(kPlayerNameKey)) {
    ui::SetShown(ui_questionforLogin, true);
    if (inputname) {
      inputname->focused = true;
    }
    return;
  }
  PlayerName = store.GetString(kPlayerNameKey);
  GiveNameToNetwork();
  Activate();
}

void StartScript::GiveNameToNetwork() {
  if (NetworkManager* network = NetworkManager::Instance(engine())) {
    network->localPlayerName = PlayerName;
  }
}

void StartScript::button_SavePlayerName() {
  if (loading_) {
    return;  // a second press while the menu already loads
  }
  // Without an input field the name is empty, and it is saved and used like any other.
  PlayerName = inputname ? inputname->text : std::string();
  engine().Settings().SetString(kPlayerNameKey, PlayerName);
  engine().Settings().Save();
  ui::SetShown(ui_questionforLogin, false);
  GiveNameToNetwork();
  Activate();
}

void StartScript::Activate() {
  changeLevel();
  GameStatsLevelXP::Instance(engine()).letsGo(engine().Settings(), Log());
}

void StartScript::changeLevel() {
  ui::SetShown(ui_loading_bar, true);
  ui::SetShown(ui_loadingfx, false);
  loading_ = true;
  loadAt_ = Time().time + kLoadDelay;
}

void StartScript::Update() {
  if (!loading_) {
    return;
  }
  const float now = Time().time;
  // A null load_ means the delay is still running; once it is set, Update only moves the bar.
  if (!load_) {
    if (now >= loadAt_) {
      load_ = engine().Scenes().LoadSceneAsync(kMainMenuScene);
      nextBarAt_ = now;
    }
    return;
  }
  if (now >= nextBarAt_ && !load_->isDone) {
    nextBarAt_ = now + kBarInterval;
    if (uiprocent) {
      // Progress above 0.85 is shown as a full bar: 0.6 fills it to 0.6, but 0.9 fills it
      // completely.
      uiprocent->fillAmount = load_->progress > 0.85f ? 1.0f : load_->progress;
    }
  }
}

void StartScript::AppClose() { engine().Platform().Quit(); }

}  // namespace mb
