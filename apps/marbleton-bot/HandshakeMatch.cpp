#include "HandshakeMatch.h"

#include "BotDevice.h"
#include "engine/Engine.h"
#include "online/NetworkManager.h"
#include "profile/GameStatsLevelXP.h"

namespace mb {

void HandshakeMatch::Start() {
  networkManager_ = NetworkManager::Instance(engine());
  if (networkManager_) networkManager_->multiplayerHandler = this;
  device_.OnMatchSceneStarted();
}

void HandshakeMatch::OnDestroy() {
  if (networkManager_ && networkManager_->multiplayerHandler == this) networkManager_->multiplayerHandler = nullptr;
}

void HandshakeMatch::Update() {
  NetworkManager* network = networkManager_;
  // Once a rematch is under way this scene's match is over; the next scene's takes the calls.
  if (!network || network->multiplayerHandler != this || !network->IsRoomConnected()) return;
  if (!PreSetupDone && network->GetPlayers().size() >= 2) {
    network->Send(OpponentSceneLoadIsDoneCall{true});
    PreSetupDone = true;
  }
  if (network->OpponentSceneLoadDone) {
    network->OpponentSceneLoadDone = false;
    network->Send(SetRemoteLevelCall{GameStatsLevelXP::Instance(engine()).level});
    LevelSent = true;
  }
  // Both levels are across: this stand-in's match is decided.
  if (!GameDone && LevelSent && RemoteLevel >= 0) Decide();
  if (GameDone && Declined && OpponentDeclined) {
    // Both have declined another match: nothing this device would still send is needed.
    Declined = OpponentDeclined = false;
    network->Disconnect();
    return;
  }
  if (network->IsMasterClient() && GameDone && RematchRequestSelf && RematchRequestOpponent) {
    network->StartRematch();
    network->Send(StartRematchCall{true});
  }
}

void HandshakeMatch::SetRemoteLevel(int level) { RemoteLevel = level; }

void HandshakeMatch::Decide() {
  GameDone = true;
  device_.OnMatchFinished(networkManager_->IsMasterClient(), networkManager_->OpponentPlayer.NickName);
  if (device_.MatchesPlayed() < device_.Settings().matches && !OpponentDeclined) {
    RematchRequestSelf = true;
    networkManager_->Send(HandleRematchRequestCall{true});
  } else {
    Decline();
  }
}

// Declining says so with the wish switched off; the device leaves once the opponent has
// declined too, since leaving at once could drop what is still on its way.
void HandshakeMatch::Decline() {
  if (Declined) return;
  Declined = true;
  RematchRequestSelf = false;
  networkManager_->Send(HandleRematchRequestCall{false});
}

// The opponent's wish can come in the same batch as the level that decides this side, before
// the decision: this stand-in keeps it (the real match ignores wishes before its end).
void HandshakeMatch::HandleRematchRequest(bool rematch) {
  RematchRequestOpponent = rematch;
  if (rematch) return;
  OpponentDeclined = true;
  if (device_.MatchesPlayed() < device_.Settings().matches) device_.OnOpponentLeft();
  if (GameDone) Decline();
}

void HandshakeMatch::OpponentLeaved() { device_.OnOpponentLeft(); }

void HandshakeMatch::ClearRematchState() {
  RematchRequestSelf = false;
  RematchRequestOpponent = false;
  GameDone = false;
  // This scene still steps once before the reload; it must not decide a second time.
  LevelSent = false;
  RemoteLevel = -1;
}

}  // namespace mb
