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
  if (!network || !network->IsRoomConnected()) return;
  if (!PreSetupDone && network->GetPlayers().size() >= 2) {
    network->Send(OpponentSceneLoadIsDoneCall{true});
    PreSetupDone = true;
  }
  if (network->OpponentSceneLoadDone) {
    network->OpponentSceneLoadDone = false;
    network->Send(SetRemoteLevelCall{GameStatsLevelXP::Instance(engine()).level});
    LevelSent = true;
  }
  if (Time().time >= LeaveTime) {
    LeaveTime = kNotScheduled;
    network->Disconnect();
    return;
  }
  // Both levels are across: this stand-in's match is decided.
  if (!GameDone && LevelSent && RemoteLevel >= 0) Decide();
  if (network->IsMasterClient() && GameDone && RematchRequestSelf && RematchRequestOpponent) {
    network->StartRematch();
    network->Send(StartRematchCall{true});
  }
}

void HandshakeMatch::SetRemoteLevel(int level) { RemoteLevel = level; }

void HandshakeMatch::Decide() {
  GameDone = true;
  device_.OnMatchFinished(networkManager_->IsMasterClient(), networkManager_->OpponentPlayer.NickName);
  if (device_.MatchesPlayed() < device_.Settings().matches) {
    RematchRequestSelf = true;
    networkManager_->Send(HandleRematchRequestCall{true});
  } else {
    // Declining the rematch: leave a moment later (as a player would), so that what was just
    // sent is on its way; the opponent hears of it from the service.
    LeaveTime = Time().time + kLeaveDelay;
  }
}

// The opponent's wish can come in the same batch as the level that decides this side, before
// the decision: this stand-in keeps it (the real match ignores wishes before its end).
void HandshakeMatch::HandleRematchRequest(bool rematch) { RematchRequestOpponent = rematch; }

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
