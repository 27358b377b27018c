// The room server against the transport's own ceiling, measured side by side in one run on
// loopback: raw ENet echo round trips vs relayed calls at 400 clients, open-loop one-way
// latency at half of saturation with 2000 clients in 1000 rooms, and what 4000 idle clients
// cost the server in CPU and memory.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "LoadGen.h"
#include "ProcessUse.h"
#include "ServerProcess.h"

namespace mb {
namespace {

// The benchmarks measure the server, not its budget: the rate limit is lifted.
const std::vector<std::string> kUnlimited = {"--max-msg-rate", "1000000", "--msg-burst", "10000000",
                                             "--max-ccu", "4064"};

double echoRoundTripsPerSecond = 0;

load::Options Base(std::uint16_t port, int clients, load::Mode mode) {
  load::Options o;
  o.Port = port;
  o.Clients = clients;
  o.LoadMode = mode;
  o.Threads = 8;
  o.Seconds = 4;
  o.WarmupSeconds = 1;
  return o;
}

void Report(benchmark::State& state, const load::Report& r) {
  state.SetIterationTime(r.Seconds);
  state.counters["per_s"] = r.PerSecond;
  state.counters["p50_us"] = static_cast<double>(r.P50Us);
  state.counters["p99_us"] = static_cast<double>(r.P99Us);
  state.counters["max_us"] = static_cast<double>(r.MaxUs);
  state.counters["failed"] = r.Failed;
}

void RawEnetEcho(benchmark::State& state) {
  for (auto _ : state) {
    load::EchoServer echo(0);
    const load::Report r = load::Run(Base(echo.Port(), static_cast<int>(state.range(0)), load::Mode::Echo));
    echoRoundTripsPerSecond = r.PerSecond;
    Report(state, r);
  }
}

void RelayedCalls(benchmark::State& state) {
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, kUnlimited, "warn");
    const load::Report r = load::Run(Base(server.Port(), static_cast<int>(state.range(0)), load::Mode::Closed));
    Report(state, r);
    if (echoRoundTripsPerSecond > 0) state.counters["ratio_to_echo"] = r.PerSecond / echoRoundTripsPerSecond;
  }
}

void OpenLoopLatency(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, kUnlimited, "warn");
    // Saturation with the open loop's own traffic: one call in flight per client, so each call
    // travels in a datagram of its own (a larger window lets ENet pack calls together and
    // measures a load the open loop never offers).
    load::Options saturate = Base(server.Port(), clients, load::Mode::Closed);
    saturate.Window = 1;
    saturate.Seconds = 3;
    const double saturation = load::Run(saturate).PerSecond;
    load::Options open = Base(server.Port(), clients, load::Mode::Open);
    open.Rate = saturation / 2;
    open.Seconds = 5;
    const load::Report r = load::Run(open);
    Report(state, r);
    state.counters["saturation_per_s"] = saturation;
    state.counters["offered_per_s"] = open.Rate;
  }
}

void IdleClients(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, kUnlimited, "warn");
    const ProcessUse empty = Use(server.Pid());
    ProcessUse ready;
    auto readyAt = std::chrono::steady_clock::now();
    load::Options idle = Base(server.Port(), clients, load::Mode::Idle);
    idle.Seconds = 10;
    idle.WarmupSeconds = 0;
    const load::Report r = load::Run(idle, [&] {
      ready = Use(server.Pid());
      readyAt = std::chrono::steady_clock::now();
    });
    const ProcessUse end = Use(server.Pid());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - readyAt).count();
    state.SetIterationTime(r.Seconds);
    state.counters["connected"] = r.Connected;
    state.counters["failed"] = r.Failed;
    state.counters["cpu_percent"] = 100.0 * (end.CpuSeconds - ready.CpuSeconds) / wall;
    state.counters["rss_empty_mb"] = empty.RssMb;
    state.counters["rss_growth_mb"] = end.RssMb - empty.RssMb;
  }
}

BENCHMARK(RawEnetEcho)->Arg(400)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(RelayedCalls)->Arg(400)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(OpenLoopLatency)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(IdleClients)->Arg(4000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace mb

BENCHMARK_MAIN();
