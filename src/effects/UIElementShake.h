#pragma once
// A screen panel circling its rest point while points count up on it.

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class UIElementShake : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Awake() override;
  void Update() override;

  // Restarts from the rest position when already shaking.
  void Activate();
  // Always leaves the panel exactly on its rest position.
  void Stop();
  // The variant of the step that honours the deadline set by Activate.
  void ShakeOverTime();

  Vector3 BasePosition;
  bool IsActive = false;
  bool Shake = false;
  float ShakeDuration = 10.0f;
  float ShakeStrength = 1.25f;
  float ShakeSpeed = 75.0f;  // radians per second
  float EffectLength = 0.0f;  // deadline, game time
  float posX = 0.0f;
  float posY = 0.0f;

 private:
  void ApplyOffset();
};

}  // namespace mb
