#pragma once
// Small helpers for the effect tests: counting live objects by name and launching a token.

#include <string>

#include "effects/EffectContent.h"
#include "effects/PointEffectHandler.h"
#include "engine/Engine.h"
#include "platform/headless/Headless.h"
#include "support/LiveObjects.h"

namespace mb::test {

// A token on a fresh overlay, waiting `delay` seconds and then flying for `length` seconds
// from (100, 200) sideways to (900, 200) and up into (900, 1800), as the event queue sends it.
inline PointEffectHandler& LaunchToken(Engine& engine, float delay = 1.5f, float length = 1.5f) {
  GameObject& canvas = engine.World().Create("Canvas");
  GameObject& token =
      engine.World().Instantiate(PointTokenPrefab(GameVariant::SinglePlayer), {3, 3, 0}, Quaternion::Identity(), &canvas);
  auto& flight = *token.GetComponent<PointEffectHandler>();
  flight.gameCanvas = &canvas;
  flight.SetCoordinates({100, 200, 0}, {900, 200, 0}, {900, 1800, 0});
  token.transform.SetPosition({100, 200, 0});
  flight.SetStartDelay(delay);
  flight.EffectLength = length;
  return flight;
}

}  // namespace mb::test
