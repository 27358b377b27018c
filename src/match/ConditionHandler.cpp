/*
 * Turns the match totals into a lead between -1 and 1 and slides an indicator to the matching
 * place. AddPoints sets the target and arms the slide, and Update then moves the indicator frame
 * by frame until it disarms itself. The lead is read from the totals, so they must already include
 * the award when AddPoints runs.
 */
#include "match/ConditionHandler.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"
#include "engine/UI.h"

namespace mb {

void ConditionHandler::Start() {
  GameObject& self = gameObject();
  // A companion assigned beforehand is kept; only null ones are looked up.
  multiplayerHandler = multiplayerHandler ? multiplayerHandler : self.GetComponent<MatchController>();
  gameHandler = gameHandler ? gameHandler : self.GetComponent<GameHandler>();
  gameEventHandler = gameEventHandler ? gameEventHandler : self.GetComponent<GameEventHandler>();
  soundHandler = soundHandler ? soundHandler : self.GetComponent<SoundHandler>();
  if (IndicatorTransform) {
    StartPosition = IndicatorTransform->transform.localPosition;
  }
}

void ConditionHandler::Cue(bool local, const char* itsTrigger, const char* otherTrigger) {
  Animator* its = local ? localape : remoteape;
  Animator* other = local ? remoteape : localape;
  if (its) {
    its->SetTrigger(itsTrigger);
  }
  if (other) {
    other->SetTrigger(otherTrigger);
  }
}

void ConditionHandler::ShowVerdict(bool localWon) { Cue(localWon, "win", "loose"); }

void ConditionHandler::AddPoints(bool local, int /*type*/, int /*points*/) {
  Cue(local, "kurbeln", "leerlauf");
  // A margin of zero or less would break the division, so the previous PointDelta then stays. With
  // 300 local and 100 remote points, the lead is -200 and PointDelta -0.4 at a margin of 500.
  if (multiplayerHandler && PointWinDelta > 0.0f) {
    const int lead = multiplayerHandler->RemotePlayerPoints - multiplayerHandler->LocalPlayerPoints;
    PointDelta = std::clamp(static_cast<float>(lead) / PointWinDelta, -1.0f, 1.0f);
    if (LeadText) {
      LeadText->text = lead == 0 ? "" : std::to_string(std::abs(lead));
      LeadText->color = lead < 0 ? LocalLeadColor : RemoteLeadColor;
    }
  }
  if (soundHandler) {
    soundHandler->PlayAudioClip(GameSound::Crank, 0.05f, 1.0f);
  }
  MoveTime = 0.0f;
  if (IndicatorTransform) {
    // An award during a slide restarts it from the current place with the full duration, so the
    // indicator doesn't jump.
    StartPosition = IndicatorTransform->transform.localPosition;
  }
  UpdateIndicator = true;
}

void ConditionHandler::Update() {
  if (!UpdateIndicator || !IndicatorTransform) {
    return;
  }
  Transform& indicator = IndicatorTransform->transform;
  const float x = PointDelta * IndicatorHalfRange;
  const float distance = Vector3::Distance(StartPosition, Vector3{x, 0.0f, 0.0f});
  const float step = Time().smoothDeltaTime;
  MoveTime += step;
  if (MoveTime / MoveDuration < 1.0f) {
    // Speed stays constant over the slide: 4 units in 3 seconds gives about 1.33 per second.
    indicator.localPosition = Vector3::MoveTowards(
        indicator.localPosition, Vector3{x, StartPosition.y, StartPosition.z}, distance / MoveDuration * step);
  } else {
    // Frame steps rarely add up to the exact distance, so the end position is set outright.
    indicator.localPosition = Vector3{x, 0.0f, 0.0f};
    UpdateIndicator = false;
  }
}

}  // namespace mb
