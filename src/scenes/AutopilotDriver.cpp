#include "scenes/AutopilotDriver.h"

#include "ai/Autopilot.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "scenes/GameScreen.h"
#include "scenes/InGameScreen.h"

namespace mb {

void AutopilotDriver::Start() {
  auto& pilot = gameObject().AddComponent<Autopilot>();
  pilot.Press = Press;
  pilot.DifficultyFactor = Strength;
  pilot.gameHandler = Board;
  pilot.matchController = Match;
}

bool AutopilotDriver::PressButton(const char* name) {
  GameObject* object = engine().World().Find(name);
  if (!object || !object->ActiveInHierarchy() || !Press) {
    return false;
  }
  const Vector3 at = object->transform.Position();
  Press({at.x, at.y});
  return true;
}

bool AutopilotDriver::Shown(const char* name) const {
  GameObject* object = engine().World().Find(name);
  return object && object->ActiveInHierarchy();
}

void AutopilotDriver::Update() {
  const bool choosing = Shown(kDifficultyNormalButton);
  if (!choosing && !Shown(kPlayAgainButton)) {
    shownSince_ = -1.0f;
    answered_ = false;
    return;
  }
  if (shownSince_ < 0.0f) {
    shownSince_ = Time().time;
  }
  if (Match && !choosing) {
    AnswerOnline();
    return;
  }
  if (Time().time - shownSince_ >= (choosing ? ChoiceDelay : PlayAgainDelay)) {
    PressButton(choosing ? kDifficultyNormalButton : kPlayAgainButton);
    shownSince_ = Time().time + 1.0f;  // one press, then wait for it to take effect
  }
}

// One answer per panel: a rematch once the opponent has asked for one, else leaving when the
// opponent has let the delay pass.
void AutopilotDriver::AnswerOnline() {
  if (answered_) return;
  const bool asked = Shown(kOpponentAskedRematchMark);
  if (!asked && Time().time - shownSince_ < OnlineAnswerDelay) return;
  if (asked && Time().time - shownSince_ < PlayAgainDelay) return;
  answered_ = PressButton(asked ? kPlayAgainButton : kDeclineRematchButton);
}

}  // namespace mb
