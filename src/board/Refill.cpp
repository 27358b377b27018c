// The refill: a board that has run low is topped up with random blocks dropped in from above.

#include <algorithm>

#include "board/BlockDraws.h"
#include "board/BoardGeometry.h"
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
  const std::array<int, 5> empty = EmptyCellsPerColumn(Board);
  allLength = 0.0f;
  for (std::size_t x = 0; x < empty.size(); ++x) {
    HitLengths[x] = static_cast<float>(empty[x]);
    allLength += HitLengths[x];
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
  FillBoard(refill);
  if (gameEventHandler) {
    gameEventHandler->AddEvent(std::move(refill));
  }
  MatchListeners::Of(engine()).Notify([&](MatchListener& l) { l.OnRefill(fill, types); });
  if (multiplayerHandler) {
    multiplayerHandler->OnRefillDrawn(fill, types);
  }
}

void GameHandler::FillBoard(GameEvent& refill) {
  // The codes fill each column's empty cells from row 4 downward, column by column.
  std::size_t next = 0;
  for (int x = 0; x < kBoardSize; ++x) {
    const int count = std::clamp(refill.FillRows[static_cast<std::size_t>(x)], 0, kBoardSize);
    for (int j = 0; j < count && next < refill.FillBlockTypes.size(); ++j) {
      Board.Set(x, 4 - j, refill.FillBlockTypes[next++]);
    }
  }
  // The event slides the new blocks in; they are created now so that the view has them.
  if (!gameEventHandler) {
    return;
  }
  gameEventHandler->CreateRefillBlocks(refill);
  for (std::size_t k = 0; k < refill.blocks.size() && k < refill.FillTargetPositions.size(); ++k) {
    Cell cell;
    if (CellOf(refill.FillTargetPositions[k], cell.x, cell.y)) {
      BlockAt(cell) = refill.blocks[k];
    }
  }
}

}  // namespace mb
