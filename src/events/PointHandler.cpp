/*
 * Credits an award to the total of the player whose turn it is, then shows it later. AddPoints
 * changes the total and queues a display entry; Update works on the front entry alone, raising its
 * counter until it reaches the total stored with it, then drops it. The totals are therefore ahead
 * of the labels while awards wait.
 */
#include "events/PointHandler.h"

#include <string>

#include "board/MatchController.h"
#include "effects/UIElementShake.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "events/SoundHandler.h"
#include "match/ConditionHandler.h"
#include "board/MatchController.h"

namespace mb {

namespace {
constexpr int kCountStep = 5;
}  // namespace

void PointHandler::Start() {
  GameObject& self = gameObject();
  multiplayerHandler = multiplayerHandler ? multiplayerHandler : self.GetComponent<MatchController>();
  conditionHandler = conditionHandler ? conditionHandler : self.GetComponent<ConditionHandler>();
  soundHandler = soundHandler ? soundHandler : self.GetComponent<SoundHandler>();
  PointAddInterval = 0.015f;
}

void PointHandler::AddPoints(int points, float delay) {
  const bool local = multiplayerHandler && multiplayerHandler->MyTurn;
  int total = points;
  if (multiplayerHandler) {
    int& owned = local ? multiplayerHandler->LocalPlayerPoints : multiplayerHandler->RemotePlayerPoints;
    // The total must change before conditionHandler is told, because that handler computes the
    // lead from these same totals.
    owned += points;
    total = owned;
  }
  UIText* label = !multiplayerHandler ? nullptr
                  : local            ? multiplayerHandler->LocalPlayerScore
                                     : multiplayerHandler->RemotePlayerScore;
  PointEvent& award = PointEvents.emplace_back(total, points, label, delay, Time().time);
  award.LocalOwner = local;
  if (conditionHandler) {
    conditionHandler->AddPoints(local, 0, points);
  }
}

GameObject* PointHandler::PanelOf(const PointEvent& award) const {
  if (!multiplayerHandler) {
    return nullptr;
  }
  return award.LocalOwner ? multiplayerHandler->LocalPlayerUI : multiplayerHandler->RemotePlayerUI;
}

void PointHandler::Update() {
  if (PointEvents.empty()) {
    activePointEvent = nullptr;
    return;
  }
  activePointEvent = &PointEvents.front();
  PointEvent& award = *activePointEvent;
  const float now = Time().time;
  // A front award that is not due yet also holds back the awards behind it, even if their own time
  // has come.
  if (now < award.PointAddTime) {
    return;
  }
  GameObject* panel = PanelOf(award);
  UIElementShake* shake = panel ? panel->GetComponent<UIElementShake>() : nullptr;
  if (shake && !shake->IsActive) {
    shake->Activate();
  }
  if (now < NextPointAddTime) {
    return;
  }
  // An award that has nothing left to count (none should) is finished rather than left
  // blocking every award behind it.
  bool done = award.AddPoints >= award.TotalPoints;
  if (!done) {
    // With a total of 30 after an award of 12, the counter runs 18, 23, 28, 33, and the last value
    // is cut back to 30 below.
    award.AddPoints += kCountStep;
    if (soundHandler) {
      soundHandler->PlayAudioClip(GameSound::Coin1, 0.0075f, 1.0f);
    }
    done = award.AddPoints >= award.TotalPoints;
  }
  if (done) {
    award.AddPoints = award.TotalPoints;
  }
  if (award.PointReciverText) {
    award.PointReciverText->text = std::to_string(award.AddPoints);
  }
  if (done) {
    if (shake) {
      shake->Stop();
    }
    PointEvents.pop_front();
    activePointEvent = nullptr;
  }
  // Counted from now, not from the previous deadline, so a slow frame still makes one step and
  // does not catch up.
  NextPointAddTime = now + PointAddInterval;
}

}  // namespace mb
