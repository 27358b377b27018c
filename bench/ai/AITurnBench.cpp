// One full decision of the computer opponent in its most expensive case: no run stands, both
// difficulty tests pass, the other side's next block could beat the best own run and every own
// move leaves it some run, so the counter search and the default search both try all fifteen
// own moves against all fifteen replies.

#include <benchmark/benchmark.h>

#include "ai/AITurnLogic.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace mb {
namespace {

class BenchHost : public IAITurnHost {
 public:
  explicit BenchHost(const BoardCells& cells) : cells_(cells) { log_.SetStandardErrorSink(false); }

  BoardCells ReadBoardCells() const override { return cells_; }
  float ActivePointMultiplyer() const override { return 1.0f; }
  Logger& GameLog() override { return log_; }
  float GameTime() const override { return 0.0f; }
  RandomSource& Randomness() override { return random_; }
  int PreviewFrontType() const override { return 1; }  // Coin
  bool IsDummyClient() const override { return false; }
  void UpdateSlotSelection(int) override {}
  void PushAt(int) override {}
  bool TurnTimerRunning() const override { return true; }

 private:
  BoardCells cells_;
  Logger log_;
  RandomSource random_{7};
};

// Index 5 * y + x, bottom row first. Rows, top to bottom: ".....", ".2...", "12...", "23003",
// "11455". The computer holds a Star.
constexpr BoardCells kWorstCase = {1,  1,  4,  5, 5,  2,  3,  0,  0,  3,  1,  2, -1,
                                   -1, -1, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int kStar = 2;

void BM_AITurnWorstCaseDecision(benchmark::State& state) {
  BenchHost host(kWorstCase);
  AITurnLogic logic(host);
  logic.DifficultyFactor = 1.0f;
  CheckBlock coin;
  coin.Type = 1;
  if (logic.GetBestTurn(kStar) < 0 || logic.CalculateConterTurn(kStar, coin) != -1) {
    state.SkipWithError("board is not the worst case");
    return;
  }
  for (auto _ : state) {
    logic.InitialTurnDone = false;
    logic.UpdateTurn(kStar);
    benchmark::DoNotOptimize(logic.BestTurnIndex);
  }
}
BENCHMARK(BM_AITurnWorstCaseDecision)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mb
