/*
 * Each piece recomputes its pose from a clock and a fixed base instead of adding to the last pose,
 * so rounding errors do not build up in it.
 */
#include "effects/SceneryMotion.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/UI.h"

namespace mb {

void EnviromentRotator::Update() {
  if (!IsActive) {
    return;
  }
  Timer += Time().smoothDeltaTime;
  // With the default values the turn starts at -2 degrees and reaches +2 after about 3.14 seconds.
  const float turn = -Strengh * std::cos(Speed * (Timer + Offset));
  transform().localRotation = Quaternion::AngleAxis(turn, Vector3::Forward());
}

void WaterHandler::Awake() { BasePosition = transform().localPosition; }

void WaterHandler::Update() {
  if (!IsActive) {
    return;
  }
  Timer += Time().smoothDeltaTime;
  const float c = std::cos(Speed * (Timer + Offset)) * Strengh;
  // Each write starts from the rest place, so the horizontal bob replaces the vertical one.
  if (YAxis) {
    transform().localPosition = BasePosition - Vector3{0.0f, c, 0.0f};
  }
  if (XAxis) {
    transform().localPosition = BasePosition - Vector3{c, 0.0f, 0.0f};
  }
}

void Waterfall::Update() {
  // Taken from game time, so waterfalls of equal speed scroll in step.
  TextureOffset = Vector2{0.0f, Time().time * speed};
  if (auto* image = gameObject().GetComponent<UIImage>()) {
    image->textureOffset = TextureOffset;
  }
}

}  // namespace mb
