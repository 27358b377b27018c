// The run search of the settled board: scan the entered line first, then every row bottom to
// top and every column left to right, price each run, and hand over only the best one.

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "board/MatchListener.h"
#include "board/RunPrice.h"
#include "engine/Engine.h"
#include "events/GameEventHandler.h"

namespace mb {

namespace {
// The line of a row y, read from the left, and of a column x, read from the top.
constexpr int RowLine(int y) { return y; }
constexpr int ColumnLine(int x) { return 5 + x; }
}  // namespace

bool GameHandler::CheckField() {
  TableEvents.clear();
  if (FirstCheck) {
    if (InsertslotID < 5) {
      CheckRow(RowLine(InsertslotID));
    } else if (InsertslotID < 10) {
      CheckRow(ColumnLine(InsertslotID - 5));
    } else {
      CheckRow(RowLine(14 - InsertslotID));
    }
    FirstCheck = false;
  }
  for (int y = 0; y < 5; ++y) {
    CheckRow(RowLine(y));
  }
  for (int x = 0; x < 5; ++x) {
    CheckRow(ColumnLine(x));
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
    NoteClearedRun(*best);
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

bool GameHandler::CheckRow(int line) {
  numMatchCount = 0;
  bool hasRun = false;
  for (int i = 0; i + 1 < kBoardSize; ++i) {
    if (!SameRun(line, i)) {
      continue;
    }
    const FieldObject* first = BlockAt(LineCell(line, i)).get();
    if (!(first && first->DeleteMarked)) {
      startIndex = i;
      CheckNext(line, i);
    }
    // Going on from i + 1 lists the tail of a long run again as a shorter, cheaper run.
    if (numMatchCount >= 2) {
      GameEvent run(kEventRunCleared, 4.0f);
      run.UseSpriteEffect = true;
      for (int k = startIndex; k <= endIndex; ++k) {
        run.AddEventObject(BlockAt(LineCell(line, k)).get());
      }
      run.BlockType = Board.At(LineCell(line, endIndex));
      run.AddEventPoints(CalculatePoints(run.BlockType, numMatchCount + 1));
      TableEvents.push_back(std::move(run));
      hasRun = true;
    }
    numMatchCount = 0;
  }
  return hasRun;
}

void GameHandler::CheckNext(int line, int index) {
  for (int current = index; current + 1 < kBoardSize; ++current) {
    const FieldObject* next = BlockAt(LineCell(line, current + 1)).get();
    if (!SameRun(line, current) || (next && next->DeleteMarked)) {
      return;
    }
    endIndex = current + 1;
    ++numMatchCount;
  }
}

bool GameHandler::SameRun(int line, int i) const {
  // Neighbours of one run: both cells hold a block (no gap between them) of the same type.
  const int a = Board.At(LineCell(line, i));
  return a != kEmptyCode && a == Board.At(LineCell(line, i + 1));
}

void GameHandler::NoteClearedRun(const GameEvent& run) {
  for (const ObjRef<FieldObject>& block : run.EventObjects) {
    for (int i = 0; i < kCellCount; ++i) {
      if (block && BoardBlocks[static_cast<std::size_t>(i)] == block) {
        ClearedCells.push_back({i % 5, i / 5});
      }
    }
  }
}

void GameHandler::TakeClearedRunsOff() {
  for (const Cell cell : ClearedCells) {
    Board.Set(cell, kEmptyCode);
    BlockAt(cell) = {};
  }
  ClearedCells.clear();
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
