/*
 * Handles the buttons of the in-game menu and the rematch vote at the end of a match. The sound
 * and music buttons flip their marks, then write the new setting to GameStatistics and save it.
 * ShowRematchPanel fills in the score and opens the vote; the request and decline buttons act only
 * once the match handler reports GameDone. The base class carries out its steps through
 * NetworkManager, while the single-player class overrides them to read the progression record and
 * to play the opponent's part on a timer.
 */
#include "ui/UI_InGame.h"

#include <string>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"
#include "match/MatchFlow.h"
#include "match/SP_SingleplayerHandler.h"
#include "online/MatchProtocol.h"
#include "online/NetworkManager.h"
#include "profile/GameStatistics.h"
#include "profile/GameStatsLevelXP.h"
#include "scenes/SinglePlayerScene.h"
#include "ui/UIHelpers.h"

namespace mb {

using ui::SetShown;
using ui::Toggle;
namespace {
bool Shown(const GameObject* object) { return ui::IsShown(object); }
}  // namespace

void UI_InGame::Click() {
  if (multiplayerHandler && multiplayerHandler->soundHandler && GameStatistics::Instance(engine()).UseSFX) {
    multiplayerHandler->soundHandler->PlayAudioClip(GameSound::Click, 0.1f, 1.0f);
  }
}

// False without a match handler, so callers that pass this test can use multiplayerHandler without
// a null check of their own.
bool UI_InGame::GameIsDone() const { return multiplayerHandler && multiplayerHandler->GameDone; }
bool UI_InGame::RematchPanelShown() const { return Shown(RematchPanel); }
bool UI_InGame::OpponentDeclined() const { return Shown(DeclineRematchOpponent); }

void UI_InGame::InitializeOptions() {
  const GameStatistics& stats = GameStatistics::Instance(engine());
  SetShown(ui_sound, !stats.UseSFX);
  SetShown(ui_music, !stats.UseBGM);
}

void UI_InGame::button_toggle_smartmenue() {
  Click();
  Toggle(submenue);
}

void UI_InGame::button_toggle_sound() {
  Click();
  // The mark is read before it is flipped, and its old state is the new setting: a visible mark
  // means sound was off, so wasOff is true and the effects are switched on.
  const bool wasOff = Shown(ui_sound);
  Toggle(ui_sound);
  GameStatistics& stats = GameStatistics::Instance(engine());
  stats.ActivateSFX(wasOff);
  stats.SaveStats();
}

void UI_InGame::button_toggle_music() {
  Click();
  const bool wasOff = Shown(ui_music);
  Toggle(ui_music);
  GameStatistics& stats = GameStatistics::Instance(engine());
  stats.ActivateBGM(wasOff);
  stats.SaveStats();
  if (SoundHandler* sound = multiplayerHandler ? multiplayerHandler->soundHandler : nullptr) {
    wasOff ? sound->BGMStart() : sound->BGMStop();
  }
}

void UI_InGame::button_show_exit_question_toggle() {
  Click();
  Toggle(ui_questionquit);
}

void UI_InGame::button_show_exit_question_yes() {
  Click();
  LeaveMatch();
  engine().Scenes().LoadScene(kMainMenuScene);
}

void UI_InGame::ShowRematchPanel(bool active) {
  // The counts start at 0 because the online Tally leaves them alone when there is no
  // NetworkManager; the label then reads 0 : 0.
  int local = 0;
  int remote = 0;
  Tally(local, remote);
  if (WinLoseText) {
    WinLoseText->text = std::to_string(local) + " : " + std::to_string(remote);
  }
  SetShown(RematchPanel, active);
  OnPanelShown();
}

void UI_InGame::button_Request_Rematch() {
  Click();
  // VoteSelectionSet lets one request through; later presses get no further than the click.
  if (!GameIsDone() || VoteSelectionSet) {
    return;
  }
  Toggle(RequestRematchLocal);
  const bool wish = Shown(RequestRematchLocal);
  multiplayerHandler->RematchRequestSelf = wish;
  VoteSelectionSet = true;
  AfterLocalRequest(wish);
}

void UI_InGame::ToogleOpponentRematchRequest(bool rematch) { SetShown(RequestRematchOpponent, rematch); }

void UI_InGame::button_Decline_Rematch() {
  Click();
  if (!GameIsDone()) {
    return;
  }
  SetShown(DeclineRematchLocal, true);
  multiplayerHandler->RematchRequestSelf = false;
  LeaveMatch();
  engine().Scenes().LoadScene(kMainMenuScene);
}

void UI_InGame::button_ToggleText() {
  Toggle(UI_Button_OnOff);
  withText = !withText;
  if (gameeventhandler) {
    gameeventhandler->showText = withText;
  }
}

void UI_InGame::Tally(int& local, int& remote) {
  if (NetworkManager* network = NetworkManager::Instance(engine())) {
    local = network->LocalWins;
    remote = network->RemoteWins;
  }
}

void UI_InGame::AfterLocalRequest(bool wish) {
  if (NetworkManager* network = NetworkManager::Instance(engine())) {
    network->Send(HandleRematchRequestCall{wish});
  }
}

void UI_InGame::LeaveMatch() {
  if (NetworkManager* network = NetworkManager::Instance(engine())) {
    network->Disconnect();
  }
}

void SP_UI_InGame::Tally(int& local, int& remote) {
  const GameStatsLevelXP& record = GameStatsLevelXP::Instance(engine());
  local = record.LocalWins;
  remote = record.RemoteWins;
}

void SP_UI_InGame::OnPanelShown() {
  auto* match = dynamic_cast<SP_SingleplayerHandler*>(multiplayerHandler);
  if (!match) {
    return;
  }
  match->RematchRequestOpponent = !match->IsDummyClient;
  ToogleOpponentRematchRequest(match->RematchRequestOpponent);
}

void SP_UI_InGame::ToogleOpponentRematchRequest(bool rematch) {
  if (rematch) {
    SetShown(RequestRematchOpponent, true);
    return;
  }
  // With game time at 120 and a draw of 5.5, Update shows the decline mark at 125.5.
  DeclineAt = Time().time + Random().Range(kDeclineMin, kDeclineMax);
}

void SP_UI_InGame::DeclineRematch() { SetShown(DeclineRematchOpponent, true); }

void SP_UI_InGame::Update() {
  if (Time().time >= DeclineAt) {
    // Game time never reaches infinity, so resetting before the call makes each scheduled decline
    // happen once.
    DeclineAt = kNotScheduled;
    DeclineRematch();
  }
}

void SP_UI_InGame::AfterLocalRequest(bool /*wish*/) {
  // The null check was already made by GameIsDone in button_Request_Rematch. If the opponent did
  // not agree, the local wish stays set and no new match starts; otherwise both wishes and
  // GameDone are cleared before the scene loads again.
  if (!multiplayerHandler->RematchRequestOpponent) {
    return;
  }
  multiplayerHandler->RematchRequestSelf = false;
  multiplayerHandler->RematchRequestOpponent = false;
  multiplayerHandler->GameDone = false;
  engine().Scenes().LoadScene(kSinglePlayerScene);
}

}  // namespace mb
