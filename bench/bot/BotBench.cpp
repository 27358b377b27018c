// Concurrent online matches through one room server: marbleton-bot --pairs N plays N whole
// matches at once (each device with its own engine) and checks that both devices of every pair
// settle on the same boards. Reported: the server's CPU share over the run and its peak memory,
// and the time from a push on the active device to the same push on the other (stamped on the
// frame that commits the push and on the frame that replays it).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "BotSummary.h"
#include "ProcessUse.h"
#include "ServerProcess.h"

namespace mb {
namespace {

// The bot's last line: its summary.
nlohmann::json RunBot(std::uint16_t port, int pairs) {
  return BotSummary(std::string(MARBLETON_BOT_BIN) + " --server 127.0.0.1:" + std::to_string(port) + " --pairs " +
                    std::to_string(pairs) + " --peer-timeout-ms 30000");
}

void ConcurrentMatches(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, {"--max-ccu", "4064", "--peer-timeout-ms", "30000"}, "warn");
    const ProcessUse before = Use(server.Pid());
    const auto start = std::chrono::steady_clock::now();
    const nlohmann::json summary = RunBot(server.Port(), pairs);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const ProcessUse after = Use(server.Pid());
    state.SetIterationTime(wall);
    if (!summary.is_object() || !summary.contains("push_latency_ms")) {
      state.SkipWithError("the bot gave no summary");
      break;
    }
    state.counters["completed_devices"] = summary["completed"].get<double>();
    state.counters["boards_disagreeing"] = summary["boards_disagreeing"].get<double>();
    state.counters["server_cpu_percent"] = 100.0 * (after.CpuSeconds - before.CpuSeconds) / wall;
    state.counters["server_peak_rss_mb"] = after.PeakRssMb;
    const auto& latency = summary["push_latency_ms"];
    state.counters["push_p50_ms"] = latency.value("p50", 0.0);
    state.counters["push_p99_ms"] = latency.value("p99", 0.0);
    state.counters["push_max_ms"] = latency.value("max", 0.0);
  }
}

BENCHMARK(ConcurrentMatches)->Arg(50)->Arg(500)->Iterations(1)->Repetitions(5)->UseManualTime()
    ->Unit(benchmark::kSecond);

// Every joiner's link cut once, at a turn from 2 to 10, for 1 to 20 s, by a dropped link or by
// silence (--drop-random), each repetition with other draws: how many pairs still finish on
// agreeing boards, and the time from the first attempt at a new link to the session taken back.
void CutMatches(benchmark::State& state) {
  static int repetition = 0;
  const int pairs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, {"--max-ccu", "4064"}, "warn");
    const auto start = std::chrono::steady_clock::now();
    const nlohmann::json summary =
        BotSummary(std::string(MARBLETON_BOT_BIN) + " --server 127.0.0.1:" + std::to_string(server.Port()) +
                   " --pairs " + std::to_string(pairs) + " --drop-random --seed " + std::to_string(1000 * ++repetition));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!summary.is_object() || !summary.contains("resume_ms")) {
      state.SkipWithError("the bot gave no summary");
      break;
    }
    state.counters["pairs_completed"] = summary["completed"].get<double>() / 2.0;
    state.counters["boards_disagreeing"] = summary["boards_disagreeing"].get<double>();
    const auto& resume = summary["resume_ms"];
    state.counters["resumes"] = resume.value("samples", 0.0);
    state.counters["resume_p50_ms"] = resume.value("p50", 0.0);
    state.counters["resume_p99_ms"] = resume.value("p99", 0.0);
    state.counters["resume_max_ms"] = resume.value("max", 0.0);
  }
}

BENCHMARK(CutMatches)->Arg(200)->Arg(500)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace mb

BENCHMARK_MAIN();
