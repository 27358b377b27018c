#include "scenes/AutopilotDriver.h"

#include "ai/Autopilot.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "scenes/GameScreen.h"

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

void AutopilotDriver::Update() {
  GameObject* difficulty = engine().World().Find(kDifficultyNormalButton);
  GameObject* again = engine().World().Find(kPlayAgainButton);
  const bool waiting = (difficulty && difficulty->ActiveInHierarchy()) || (again && again->ActiveInHierarchy());
  if (!waiting) {
    shownSince_ = -1.0f;
    return;
  }
  if (shownSince_ < 0.0f) {
    shownSince_ = Time().time;
  }
  const bool choosing = difficulty && difficulty->ActiveInHierarchy();
  if (Time().time - shownSince_ >= (choosing ? ChoiceDelay : PlayAgainDelay)) {
    PressButton(choosing ? kDifficultyNormalButton : kPlayAgainButton);
    shownSince_ = Time().time + 1.0f;  // one press, then wait for it to take effect
  }
}

}  // namespace mb
