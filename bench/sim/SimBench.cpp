// Simulator throughput: whole single-player matches headless on one core, reported as
// simulated game time per second of wall-clock time (target: at least 100 000x real time).
// bench/sim/compare-f83d805.sh times the simulator program against an older build side by side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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
double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Five repetitions; the report keeps their median, min and max.
BENCHMARK(SimulatedMatches)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);

}  // namespace
