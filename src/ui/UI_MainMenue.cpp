/*
 * Handles the main menu's buttons, which switch pages, change the audio settings and load scenes,
 * while Update watches a running quick-match search. Three fields hold the search: its start time,
 * the time of the fallback and DummyClientActive. The quick-match button sets them, cancelling
 * clears them, and Update turns an overdue search into a match against an invented opponent. A
 * start time of 0 means that no search is running. The network manager may be absent, so its users
 * test the pointer first.
 */
#include "ui/UI_MainMenue.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "events/UI_SoundHandler.h"
#include "online/GPInvitationHandler.h"
#include "online/NetworkManager.h"
#include "profile/GameStatistics.h"
#include "profile/GameStatsLevelXP.h"
#include "scenes/MatchPanels.h"
#include "scenes/SinglePlayerScene.h"
#include "scenes/TutorialScene.h"
#include "ui/SceneFade.h"
#include "ui/UIHelpers.h"

namespace mb {

using ui::SetShown;
namespace {
constexpr int kClick = 0;
constexpr int kWelcome = 1;
}  // namespace

UI_MainMenue::UI_MainMenue() : MakerAddress(MARBLETON_MAKER_ADDRESS) {}

NetworkManager* UI_MainMenue::Network() const { return NetworkManager::Instance(engine()); }

void UI_MainMenue::Awake() {
  // The statistics are set up in Awake because Start already reads them, for the greeting and for
  // the looks of the audio buttons.
  GameStatistics::Instance(engine()).InitializeStatistics();
  if (NetworkManager* network = Network()) {
    network->IsDummyClient = false;
  }
}

void UI_MainMenue::Start() {
  NetworkManager* network = Network();
  if (network) {
    network->IsDummyClient = false;
  }
  // The greeting plays when there is no network manager or when its flag is still set. The flag is
  // cleared below even if sound effects are off, so a muted greeting is not made up for on the
  // next visit.
  const bool welcome = !network || network->PlayWelcomeMessage;
  if (welcome && ui_SoundHandler && GameStatistics::Instance(engine()).UseSFX) {
    ui_SoundHandler->PlayAudioClip(kWelcome, 0.25f, 1.0f, 3.25f);
  }
  if (network) {
    network->PlayWelcomeMessage = false;
  }
  if (ui_SoundHandler) {
    ui_SoundHandler->BGMStart();
  }
  InitializeOptions();
  if (Test_SceneFadeIn* fade = Test_SceneFadeIn::Instance(engine())) {
    fade->LoadGameLevel();
  }
}

// Fractions are dropped and negative times count as 0. For 65.9 seconds, whole is 65, which gives
// 1 minute and a rest of 5, padded to "1:05". Minutes are not folded into hours, so 3600 seconds
// read "60:00".
std::string UI_MainMenue::WaitedText(float seconds) {
  const int whole = std::max(0, static_cast<int>(seconds));
  const int rest = whole % 60;
  return "Waited " + std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void UI_MainMenue::Update() {
  NetworkManager* network = Network();
  SetShown(UI_Busy, network && network->IsBusy);
  if (PlayerSearchStartTime > 0.0f) {
    ui::SetText(ui_searchWaited, WaitedText(Time().time - PlayerSearchStartTime));
  }
  // The search fields are reset before the match is started, so the fallback fires once per search
  // even if Update runs again before the new scene takes over.
  if (!DummyClientActive && PlayerSearchStartTime > 0.0f && Time().time >= DummyClientStartTime) {
    DummyClientActive = true;
    if (network) {
      network->IsDummyClient = true;
    }
    PlayerSearchStartTime = 0.0f;
    DummyClientStartTime = 0.0f;
    StartDummyClientMatch();
  }
}

void UI_MainMenue::Click() {
  if (ui_SoundHandler && GameStatistics::Instance(engine()).UseSFX) {
    ui_SoundHandler->PlayAudioClip(kClick, 0.1f, 1.0f);
  }
}

// The button takes over the picture and tint of a template image. If either image is not set, the
// button keeps its present look.
void UI_MainMenue::ShowLook(UIImage* button, bool on) {
  UIImage* look = on ? AudioOnButtonBackgroundImage : AudioOffButtonBackgroundImage;
  if (button && look) {
    button->sprite = look->sprite;
    button->color = look->color;
  }
}

void UI_MainMenue::InitializeOptions() {
  const GameStatistics& stats = GameStatistics::Instance(engine());
  ShowLook(SFXButtonBackground, stats.UseSFX);
  ShowLook(BGMButtonBackground, stats.UseBGM);
}

// Pages count from 1 and the table from 0, so menue(2) fires "play". Numbers outside 1 to 3 do
// nothing.
void UI_MainMenue::menue(int x) {
  static constexpr const char* kTriggers[] = {"start", "play", "options"};
  if (x >= 1 && x <= 3 && mainmenueanimator) {
    mainmenueanimator->SetTrigger(kTriggers[x - 1]);
  }
}

void UI_MainMenue::ActivateSFX() {
  Click();
  ShowLook(SFXButtonBackground, true);
  GameStatistics& stats = GameStatistics::Instance(engine());
  stats.ActivateSFX(true);
  stats.SaveStats();
}

// Click comes first because it checks UseSFX: the press that turns the effects off is still heard.
// In ActivateSFX the same order leaves the press silent if they were off.
void UI_MainMenue::DeactivateSFX() {
  Click();
  ShowLook(SFXButtonBackground, false);
  GameStatistics& stats = GameStatistics::Instance(engine());
  stats.ActivateSFX(false);
  stats.SaveStats();
}

void UI_MainMenue::ActivateBGM() {
  Click();
  ShowLook(BGMButtonBackground, true);
  GameStatistics& stats = GameStatistics::Instance(engine());
  stats.ActivateBGM(true);
  stats.SaveStats();
  if (ui_SoundHandler) {
    ui_SoundHandler->BGMStart();
  }
}

void UI_MainMenue::DeactivateBGM() {
  Click();
  ShowLook(BGMButtonBackground, false);
  GameStatistics& stats = GameStatistics::Instance(engine());
  stats.ActivateBGM(false);
  stats.SaveStats();
  if (ui_SoundHandler) {
    ui_SoundHandler->BGMStop();
  }
}

void UI_MainMenue::button_ui_play_quickmatch() {
  SetShown(ui_playmenue, false);
  SetShown(ui_ui, false);
  Click();
  SetShown(ui_searchingForPlayers, true);
  NetworkManager* network = Network();
  // Connect is skipped when room setup has already begun, but the quick match is started either
  // way.
  if (network && !network->RoomSetupStarted) {
    network->Connect();
  }
  if (network) network->StartQuickMatch();
  DummyClientActive = false;
  PlayerSearchStartTime = Time().time;
  ui::SetText(ui_searchWaited, WaitedText(0.0f));
  // The fallback time is drawn between one and two delays from now. With the default of 1042 it
  // falls 1042 to 2084 seconds after the press, so the wait differs from search to search.
  DummyClientStartTime = Time().time + Random().Range(PlayerSearchDummyDelay, 2.0f * PlayerSearchDummyDelay);
}

// Stops the search even when no room was reached yet. After a disconnect RoomSetupStarted must be
// cleared, or the next quick match would skip Connect.
void UI_MainMenue::LeaveRoomForMenu() {
  NetworkManager* network = Network();
  if (network) network->StopQuickMatch();
  if (network && network->IsRoomConnected()) {
    network->Disconnect();
    network->RoomSetupStarted = false;
  }
}

// Serves both waiting pages, the quick match and the friend invitation, so it hides both. Clearing
// the start time also keeps Update from launching the fallback match after the player has
// cancelled.
void UI_MainMenue::button_ui_cancel_quickmatch_search() {
  Click();
  SetShown(ui_searchingForPlayers, false);
  SetShown(ui_friendinvationwaiting, false);
  SetShown(ui_ui, true);
  SetShown(ui_playmenue, true);
  LeaveRoomForMenu();
  DummyClientActive = false;
  PlayerSearchStartTime = 0.0f;
  DummyClientStartTime = 0.0f;
}

// The win tally is kept in the progression record, outside the scene, so it is set to 0 here for
// the new opponent. The room is left before the scene changes, as this match is not played online.
void UI_MainMenue::StartDummyClientMatch() {
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(engine());
  record.LocalWins = 0;
  record.RemoteWins = 0;
  LeaveRoomForMenu();
  engine().Scenes().LoadScene(kDummyClientScene);
}

void UI_MainMenue::StartSingleplayerMatch() {
  GameStatsLevelXP& record = GameStatsLevelXP::Instance(engine());
  record.LocalWins = 0;
  record.RemoteWins = 0;
  // A difficulty chosen for an earlier match must not carry over into this one.
  ForgetChosenDifficulty(engine());
  engine().Scenes().LoadScene(kSinglePlayerScene);
}

void UI_MainMenue::button_start_tutorial() { engine().Scenes().LoadScene(kTutorialScene); }

void UI_MainMenue::FriendsPath() {
  SetShown(ui_Buton_LogInLogOut_out, true);
  SetShown(ui_Buton_LogInLogOut_in, false);
  SetShown(ui_ui, false);
  SetShown(ui_friendinvationwaiting, true);
  SetShown(ui_playmenue, false);
  Click();
}

void UI_MainMenue::button_ui_play_withFriend() {
  IGameServices* services = engine().GameServices();
  // Without a game-services account on this device there is nothing to sign in to.
  if (!services || services->IsSignedIn()) {
    FriendsPath();
    return;
  }
  // The answer arrives through the callback, so the page changes only once the sign-in has
  // succeeded or failed. Failure shows the login question and fires the "start" trigger instead of
  // opening the friends page.
  services->SignIn([this](bool success) {
    if (success) {
      FriendsPath();
      return;
    }
    SetShown(ui_Buton_LogInLogOut_in, true);
    SetShown(ui_Buton_LogInLogOut_out, false);
    SetShown(ui_questionLogin, true);
    menue(1);
  });
}

void UI_MainMenue::button_ui_togglesubmenue() {
  Click();
  ui::Toggle(ui_submenueAchievment);
}

void UI_MainMenue::button_logout() {
  Click();
  if (NetworkManager* network = Network()) {
    network->Disconnect();
  }
}

void UI_MainMenue::button_cancel_Login() {
  Click();
  SetShown(ui_questionLogin, false);
}

void UI_MainMenue::button_show_credits() { SetShown(ui_credits, true); }
void UI_MainMenue::button_show_exitquestion() { SetShown(ui_questionQUIT, true); }

void UI_MainMenue::button_ui_exit() {
  Click();
  if (NetworkManager* network = Network()) {
    network->Disconnect();
  }
  engine().Platform().Quit();
}

void UI_MainMenue::button_showfacebook() {
  Click();
  engine().Platform().OpenURL(MakerAddress);
}

void UI_MainMenue::button_goTOURL(const std::string& x) { engine().Platform().OpenURL(x); }

// An empty name is stored and handed to the network as it is; only the plate shows "Player" in its
// place.
void UI_MainMenue::ChangePlayerName(const std::string& name) {
  Click();
  engine().Settings().SetString(kPlayerNameKey, name);
  engine().Settings().Save();
  if (NetworkManager* network = Network()) {
    network->localPlayerName = name;
  }
  ui::SetText(ui_playerName, name.empty() ? "Player" : name);
}

void UI_MainMenue::AcceptInvitation() {
  GPInvitationHandler& invitations = GPInvitationHandler::Instance(engine());
  invitations.AcceptInvitation();
  SetShown(InvitationPopup, false);
  // The popup and this flag describe the same state and have to change together, here and in
  // DeclineInvitation.
  invitations.InvitationPopupVisible = false;
  // Joining the inviter's room takes a moment: the busy indicator shows until the room answers.
  if (NetworkManager* network = Network()) {
    network->IsBusy = true;
  }
}

void UI_MainMenue::DeclineInvitation() {
  GPInvitationHandler& invitations = GPInvitationHandler::Instance(engine());
  invitations.DeclineInvitation();
  SetShown(InvitationPopup, false);
  invitations.InvitationPopupVisible = false;
}

}  // namespace mb
