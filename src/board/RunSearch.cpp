// The run search of the settled board: scan the entered line first, then every row bottom to
// top and every column left to right, price each run, and hand over only the best one.

#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "board/MatchListener.h"
#include "board/RunPrice.h"
#include "engine/Engine.h"
#include "events/GameEventHandler.h"

namespace mb {

std::vector<RaycastHit> GameHandler::RowQuery(int y) const {
  return engine().Physics().RaycastAll({-1.0f, static_cast<float>(y), 0.0f}, Vector3::Right(), 5.0f, BlockLayerMask);
}

std::vector<RaycastHit> GameHandler::ColumnQuery(int x) const {
  return engine().Physics().RaycastAll({static_cast<float>(x), 5.0f, 0.0f}, Vector3::Down(), 5.0f, BlockLayerMask);
}

namespace {
FieldObject* BlockOf(const RaycastHit& hit) { return hit.gameObject->GetComponent<FieldObject>(); }

// Two hits of one line are neighbours of one run when no cell lies between them and their
// types match.
bool SameRun(const RaycastHit& a, const RaycastHit& b) {
  const FieldObject* first = BlockOf(a);
  const FieldObject* second = BlockOf(b);
  return first && second &&
         Vector3::Distance(a.gameObject->transform.Position(), b.gameObject->transform.Position()) <= 1.0f &&
         first->ObjectType == second->ObjectType;
}
}  // namespace

bool GameHandler::CheckField() {
  TableEvents.clear();
  if (FirstCheck) {
    if (InsertslotID < 5) {
      CheckRow(RowQuery(InsertslotID));
    } else if (InsertslotID < 10) {
      CheckRow(ColumnQuery(InsertslotID - 5));
    } else {
      CheckRow(RowQuery(14 - InsertslotID));
    }
    FirstCheck = false;
  }
  for (int y = 0; y < 5; ++y) {
    CheckRow(RowQuery(y));
  }
  for (int x = 0; x < 5; ++x) {
    CheckRow(ColumnQuery(x));
  }
  if (TableEvents.empty()) {
    return false;
  }

  // The first strictly better run wins, so ties go to the run found first.
  const GameEvent* best = nullptr;
  int bestPoints = 0;
  for (const GameEvent& candidate : TableEvents) {
    if (candidate.EventPoints > bestPoints) {
      best = &candidate;
      bestPoints = candidate.EventPoints;
    }
  }

  // Only a run worth points is handed over; one priced 0 (a bad type code) stays on the board
  // and does not hold the turn up, since nothing would play for it.
  bool handedOver = false;
  if (best && gameEventHandler) {
    for (const auto& block : best->EventObjects) {
      if (block) {
        block->DeleteMarked = true;
      }
    }
    const bool isRun = best->EventType == kEventRunCleared;
    gameEventHandler->AddEvent(*best);
    handedOver = true;
    const bool localTurn = multiplayerHandler && multiplayerHandler->MyTurn;
    MatchListeners::Of(engine()).Notify([&](MatchListener& l) { l.OnRun(*best, localTurn); });
    if (gameEventHandler->LastAddedEventType == kEventRunCleared) {
      ++gameEventHandler->ComboCounter;
      if (gameEventHandler->ComboCounter >= 2 && isRun) {
        GameEvent combo(kEventCombo, 2.5f);
        combo.UseSpriteEffect = true;
        combo.EventComboCounter = gameEventHandler->ComboCounter;
        gameEventHandler->AddEvent(std::move(combo));
        const int count = gameEventHandler->ComboCounter;
        MatchListeners::Of(engine()).Notify([count](MatchListener& l) { l.OnCombo(count); });
      }
    }
  }
  TableEvents.clear();
  return handedOver;
}

bool GameHandler::CheckRow(const std::vector<RaycastHit>& row) {
  ObjectRow = row;
  numMatchCount = 0;
  bool hasRun = false;
  const int count = static_cast<int>(row.size());
  for (int i = 0; i + 1 < count; ++i) {
    if (!SameRun(row[static_cast<std::size_t>(i)], row[static_cast<std::size_t>(i + 1)])) {
      continue;
    }
    if (!BlockOf(row[static_cast<std::size_t>(i)])->DeleteMarked) {
      startIndex = i;
      CheckNext(row, i);
    }
    // Going on from i + 1 lists the tail of a long run again as a shorter, cheaper run.
    if (numMatchCount >= 2) {
      GameEvent run(kEventRunCleared, 4.0f);
      run.UseSpriteEffect = true;
      for (int k = startIndex; k <= endIndex; ++k) {
        run.AddEventObject(BlockOf(row[static_cast<std::size_t>(k)]));
      }
      run.BlockType = BlockOf(row[static_cast<std::size_t>(endIndex)])->ObjectTypeAsInt;
      run.AddEventPoints(CalculatePoints(run.BlockType, numMatchCount + 1));
      TableEvents.push_back(std::move(run));
      hasRun = true;
    }
    numMatchCount = 0;
  }
  return hasRun;
}

void GameHandler::CheckNext(const std::vector<RaycastHit>& row, int index) {
  for (int current = index; current + 1 < static_cast<int>(row.size()); ++current) {
    const RaycastHit& next = row[static_cast<std::size_t>(current + 1)];
    if (!SameRun(row[static_cast<std::size_t>(current)], next) || BlockOf(next)->DeleteMarked) {
      return;
    }
    endIndex = current + 1;
    ++numMatchCount;
  }
}

int GameHandler::CalculatePoints(int id, int count) {
  return PriceRun(id, count, multiplayerHandler ? multiplayerHandler->ActivePointMultiplyer : 1.0f, Log());
}

void GameHandler::ClearObjectsMarkers() {
  for (GameObject* object : engine().World().FindGameObjectsWithTag("fruit")) {
    if (FieldObject* block = object->GetComponent<FieldObject>()) {
      block->DeleteMarked = false;
    }
  }
}

}  // namespace mb
