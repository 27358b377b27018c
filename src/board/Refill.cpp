// The refill: a board that has run low is topped up with random blocks dropped in from above.

#include "board/BlockDraws.h"
#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "board/MatchListener.h"
#include "engine/Engine.h"
#include "engine/Rounding.h"
#include "events/GameEventHandler.h"

namespace mb {

namespace {
struct RefillThresholds {
  float chanceFrom;  // at least this many empty cells: a coin toss
  float alwaysAbove; // more than this: always
};

RefillThresholds ThresholdsFor(GameVariant variant) {
  return variant == GameVariant::Online ? RefillThresholds{13.0f, 18.0f} : RefillThresholds{12.0f, 16.0f};
}
}  // namespace

bool GameHandler::FieldRefillCheck() {
  allLength = 0.0f;
  for (int x = 0; x < 5; ++x) {
    const Vector3 top{static_cast<float>(x), 5.0f, 0.0f};
    RaycastHit hit;
    float count = 5.0f;
    if (engine().Physics().Raycast(top, Vector3::Down(), 5.0f, FieldObjectLayerMask, hit)) {
      const float v = static_cast<float>(RoundToInt(hit.distance - 0.5f));
      count = v > 0.1f ? v : 0.0f;
    }
    HitLengths[static_cast<std::size_t>(x)] = count;
    allLength += count;
  }
  const RefillThresholds t = ThresholdsFor(Variant);
  return allLength >= t.chanceFrom && (allLength > t.alwaysAbove || Random().Range(0.0f, 1000.0f) >= 500.0f);
}

void GameHandler::RefillField() {
  std::vector<int> types;
  const int count = RoundToInt(allLength);
  types.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    types.push_back(DrawBlockType(engine()));
  }
  std::array<int, 5> fill{};
  for (std::size_t x = 0; x < fill.size(); ++x) {
    fill[x] = RoundToInt(HitLengths[x]);
  }

  GameEvent refill(kEventRefill, 3.5f);
  refill.UseSpriteEffect = true;
  refill.FillEvent = true;
  refill.FillRows = fill;
  refill.FillBlockTypes = types;
  if (gameEventHandler) {
    gameEventHandler->AddEvent(std::move(refill));
  }
  MatchListeners::Of(engine()).Notify([&](MatchListener& l) { l.OnRefill(fill, types); });
  if (multiplayerHandler) {
    multiplayerHandler->OnRefillDrawn(fill, types);
  }
}

}  // namespace mb
