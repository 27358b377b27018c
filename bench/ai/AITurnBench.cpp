// One full decision of the computer opponent on two boards. Both take the most expensive path:
// no run stands, both difficulty tests pass, the other side's next block could beat the best own
// run and every own move leaves it some run, so the counter search and the default search both
// try all fifteen own moves against all fifteen replies. The full board is the heaviest such
// board found: every push shoves a whole line, and every line of every simulated board has to
// be read. It was picked from about 6500 random full boards with no run that take this path,
// as the slowest decision among them.

#include <benchmark/benchmark.h>

#include "ai/AITurnLogic.h"
#include "board/BoardState.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace mb {
namespace {

class BenchHost : public IAITurnHost {
 public:
  BenchHost(const BoardCells& cells, int preview) : cells_(cells), preview_(preview) { log_.SetStandardErrorSink(false); }

  BoardCells ReadBoardCells() const override { return cells_; }
  float ActivePointMultiplyer() const override { return 1.0f; }
  Logger& GameLog() override { return log_; }
  float GameTime() const override { return 0.0f; }
  RandomSource& Randomness() override { return random_; }
  int PreviewFrontType() const override { return preview_; }
  bool IsDummyClient() const override { return false; }
  void UpdateSlotSelection(int) override {}
  void PushAt(int) override {}
  bool TurnTimerRunning() const override { return true; }

 private:
  BoardCells cells_;
  int preview_;
  Logger log_;
  RandomSource random_{7};
};

// Index 5 * y + x, bottom row first. Rows, top to bottom: ".....", ".2...", "12...", "23003",
// "11455". The computer holds a Star, the other side receives a Coin next.
constexpr BoardCells kPartBoard = {1,  1,  4,  5, 5,  2,  3,  0,  0,  3,  1,  2, -1,
                                   -1, -1, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1};
// Rows, top to bottom: "34431", "03342", "53314", "34320", "41136". The computer holds a
// Kirsche, the other side receives a Star next.
constexpr BoardCells kFullBoard = {4, 1, 1, 3, 6, 2, 3, 4, 3, 2, 3, 5, 3, 1, 4, 0, 3, 3, 4, 2, 3, 4, 4, 3, 1};

void Decide(benchmark::State& state, const BoardCells& cells, int own, int next) {
  BenchHost host(cells, next);
  AITurnLogic logic(host);
  logic.DifficultyFactor = 1.0f;
  CheckBlock opponent;
  opponent.Type = next;
  ComboList replies;
  logic.GetBestTurn(own);
  logic.GetTurnCombos(logic.GetFieldData(), replies, next);
  if (HasRunOfThree(BoardState(cells)) || logic.CompareToOpponentCombos(logic.FieldCombos, replies).Verdict < 1 ||
      logic.CalculateConterTurn(own, opponent) != -1) {
    state.SkipWithError("board does not take the most expensive path");
    return;
  }
  for (auto _ : state) {
    logic.InitialTurnDone = false;
    logic.UpdateTurn(own);
    benchmark::DoNotOptimize(logic.BestTurnIndex);
  }
}

void BM_AITurnDecisionFullBoard(benchmark::State& state) { Decide(state, kFullBoard, 4, 2); }
void BM_AITurnDecisionPartBoard(benchmark::State& state) { Decide(state, kPartBoard, 2, 1); }
BENCHMARK(BM_AITurnDecisionFullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AITurnDecisionPartBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mb
