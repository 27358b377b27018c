// Simulator throughput: whole single-player matches headless on one core, reported as
// simulated game time per second of wall-clock time (target: at least 10 000x real time).

#include <benchmark/benchmark.h>

#include "sim/SimMatch.h"

namespace {

void SimulatedMatches(benchmark::State& state) {
  double gameSeconds = 0.0;
  double frames = 0.0;
  int match = 0;
  for (auto _ : state) {
    mb::SimSettings settings;
    settings.seed = 7;
    settings.match = match++ % 50;
    const mb::SimOutcome outcome = mb::RunSimMatch(settings, [](const nlohmann::json&) {});
    gameSeconds += outcome.gameTime;
    frames += static_cast<double>(outcome.frames);
    benchmark::DoNotOptimize(outcome.local);
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(SimulatedMatches)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
