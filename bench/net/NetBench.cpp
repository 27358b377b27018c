// The room server on loopback, each figure the median of five repetitions with min and max:
// relayed calls against a bare ENet forwarder (a process of its own, pinned like the server)
// with the same traffic in the same run; server
// CPU per relayed call at 100 and 4000 clients in the same repetition, with 4 and 15 threads; open-loop capacity
// found by a search over offered rates, with 1 and 4 threads in the same repetition; one-way
// latency at half of it; how fast a burst of connects over the cap hears "server full"; a
// match's traffic from 10 000 clients; what 4000 idle clients cost; and what an empty server
// holds with the defaults.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Affinity.h"
#include "CoreSplit.h"
#include "ForwarderProcess.h"
#include "LoadGen.h"
#include "ProcessUse.h"
#include "ServerProcess.h"
#include "net/EnetClientTransport.h"
#include "net/Protocol.h"

namespace mb {
namespace {

// The benchmarks measure the server, not its budget: the rate limit is lifted.
std::vector<std::string> Unlimited(int threads, int maxCcu = 4064) {
  return {"--max-msg-rate", "1000000", "--msg-burst", "10000000", "--max-ccu", std::to_string(maxCcu),
          "--threads", std::to_string(threads)};
}

// The generator's threads: eight, or one per core it may use when it has fewer.
int LoadThreads(const std::vector<int>& cpus) {
  const std::size_t cores = cpus.empty() ? AllowedCpus().size() : cpus.size();
  return static_cast<int>(std::clamp<std::size_t>(cores, 1, 8));
}

load::Options Base(std::uint16_t port, int clients, load::Mode mode) {
  load::Options o;
  o.Port = port;
  o.Clients = clients;
  o.LoadMode = mode;
  o.Threads = LoadThreads({});
  o.Seconds = 2;
  o.WarmupSeconds = 0.5;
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

// The relay and a bare ENet forwarder, one host thread each, with the same clients, pairs,
// window and message size, one after the other in the same repetition. Each is a process of
// its own on the same pinned core, the generator on the others: a forwarder run as a thread of
// the benchmark would share its process and cores with the load threads.
// The second argument is the window: with 8 in flight per client ENet packs several calls into
// one datagram, and how well it packs differs between the two; with 1 it packs none.
void RelayVsForwarder(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const int window = static_cast<int>(state.range(1));
  const CoreSplit cores = SplitCores(1);
  for (auto _ : state) {
    double forwarded = 0;
    {
      ForwarderProcess forwarder(MARBLETON_LOADGEN_BIN, cores.Server);
      if (forwarder.Port() == 0) {
        state.SkipWithError("the forwarder did not start");
        break;
      }
      load::Options o = Base(forwarder.Port(), clients, load::Mode::Forward);
      o.Window = window;
      o.Cpus = cores.Load;
      o.Threads = LoadThreads(cores.Load);
      forwarded = load::Run(o).PerSecond;
    }
    ServerProcess server(MARBLETON_SERVER_BIN, Unlimited(1), "warn", cores.Server);
    load::Options o = Base(server.Port(), clients, load::Mode::Closed);
    o.Window = window;
    o.Cpus = cores.Load;
    o.Threads = LoadThreads(cores.Load);
    const load::Report r = load::Run(o);
    Report(state, r);
    state.counters["forwarder_per_s"] = forwarded;
    state.counters["ratio"] = forwarded > 0 ? r.PerSecond / forwarded : 0;
    state.counters["pinned"] = cores.Server.empty() ? 0 : 1;
  }
}


// The time a process's threads ran and the time they were ready to run but waited for a core
// (other work on the machine), in nanoseconds.
struct SchedTimes {
  double RunNs = 0;
  double WaitNs = 0;
};

SchedTimes Sched(pid_t pid) {
  SchedTimes t;
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
    std::ifstream in(task.path() / "schedstat");
    double run = 0, wait = 0;
    if (in >> run >> wait) {
      t.RunNs += run;
      t.WaitNs += wait;
    }
  }
  return t;
}

// The share of its ready time the server spent waiting for a core: near 0 on a quiet machine;
// a capacity measured with a large share is the machine's, not the server's.
double WaitShare(const SchedTimes& before, const SchedTimes& after) {
  const double run = after.RunNs - before.RunNs, wait = after.WaitNs - before.WaitNs;
  return run + wait > 0 ? wait / (run + wait) : 0;
}

// An offered rate is kept up with when nearly all of it arrives without a queue building up.
// A server even 1 % short of the rate falls behind steadily, so that by the end of the 1.3 s run
// a call waits 13 ms and the median call several: the median catches a backlog, while a busy
// machine's scheduling, which delays a few calls by milliseconds, moves only the tail (bounded
// loosely here).
bool KeepsUp(const load::Report& r, double offered) {
  return r.Failed == 0 && r.PerSecond >= 0.97 * offered && r.P50Us <= 5000 && r.P99Us <= 100000;
}

// The generator on its own cores, where its threads (no more than it has cores) spin instead
// of sleeping, so that a busy machine's slow wakeups make it neither late with its calls nor
// late to read the answers (which would count against the server). Without cores of its own it
// sleeps: threads spinning on the server's cores would take them from it.
void OnLoadCores(load::Options& open, const std::vector<int>& loadCpus) {
  open.Cpus = loadCpus;
  open.Threads = LoadThreads(loadCpus);
  open.Spin = !loadCpus.empty();
}

// The highest open-loop rate the server keeps up with: doubling until it falls behind, then
// halving the gap three times.
double Saturation(std::uint16_t port, int clients, const std::vector<int>& loadCpus) {
  load::Options open = Base(port, clients, load::Mode::Open);
  OnLoadCores(open, loadCpus);
  open.Seconds = 1;
  open.WarmupSeconds = 0.3;
  auto keepsUp = [&](double rate) {
    open.Rate = rate;
    return KeepsUp(load::Run(open), rate);
  };
  double good = 0, bad = 0;
  for (double rate = 20000; rate <= 2.56e6; rate *= 2) {
    if (!keepsUp(rate)) {
      bad = rate;
      break;
    }
    good = rate;
  }
  if (bad == 0) return good;
  for (int i = 0; i < 3; ++i) {
    const double middle = (good + bad) / 2;
    (keepsUp(middle) ? good : bad) = middle;
  }
  return good;
}

// Capacity with one host thread and with the argument's number, searched in the same
// repetition so that both see the same machine and the same cores: as many for the server as
// the larger has threads, the rest for the generator.
void OpenLoopCapacity(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const CoreSplit cores = SplitCores(threads);
  struct Search {
    double Capacity = 0;
    double ServerWait = 0;
    double LoadWait = 0;
  };
  auto search = [&](int serverThreads) {
    ServerProcess server(MARBLETON_SERVER_BIN, Unlimited(serverThreads), "warn", cores.Server);
    const SchedTimes serverBefore = Sched(server.Pid()), loadBefore = Sched(getpid());
    Search s;
    s.Capacity = Saturation(server.Port(), 2000, cores.Load);
    s.ServerWait = WaitShare(serverBefore, Sched(server.Pid()));
    s.LoadWait = WaitShare(loadBefore, Sched(getpid()));
    return s;
  };
  for (auto _ : state) {
    const Search one = search(1);
    const Search many = search(threads);
    state.SetIterationTime(1);
    state.counters["one_thread_per_s"] = one.Capacity;
    state.counters["capacity_per_s"] = many.Capacity;
    state.counters["ratio"] = one.Capacity > 0 ? many.Capacity / one.Capacity : 0;
    state.counters["one_thread_wait_share"] = one.ServerWait;
    state.counters["wait_share"] = many.ServerWait;
    state.counters["load_wait_share"] = std::max(one.LoadWait, many.LoadWait);
    state.counters["pinned"] = cores.Server.empty() ? 0 : 1;
  }
}

// Server CPU microseconds per relayed call at a fixed offered rate, and the share of its ready
// time the server waited for a core.
struct CpuUse {
  double UsPerCall = 0;
  double WaitShare = 0;
};

CpuUse CpuPerCallOf(int clients, int threads, const std::vector<int>& serverCpus, const std::vector<int>& loadCpus) {
  ServerProcess server(MARBLETON_SERVER_BIN, Unlimited(threads), "warn", serverCpus);
  load::Options open = Base(server.Port(), clients, load::Mode::Open);
  open.Rate = 10000;
  open.Cpus = loadCpus;
  ProcessUse before;
  SchedTimes schedBefore;
  const load::Report r = load::Run(open, [&] {
    before = Use(server.Pid());
    schedBefore = Sched(server.Pid());
  });
  const ProcessUse after = Use(server.Pid());
  CpuUse use;
  use.WaitShare = WaitShare(schedBefore, Sched(server.Pid()));
  // The window covers warm-up and measurement; so do the calls counted here.
  const double calls = static_cast<double>(r.Received) * (open.Seconds + open.WarmupSeconds) / open.Seconds;
  use.UsPerCall = calls > 0 ? 1e6 * (after.CpuSeconds - before.CpuSeconds) / calls : 0;
  return use;
}

// What grows with the number of clients: server CPU per relayed call at 100 and at 4000 clients,
// both at 10 000 calls/s, one after the other in the same repetition so that both see the same
// machine; the argument is the server's thread count (15 is one per core here, its default).
// With 4 threads the server keeps to the last four cores and the generator to the others.
void CpuPerCall(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const CoreSplit cores = threads <= 4 ? SplitCores(4) : CoreSplit{};
  for (auto _ : state) {
    const CpuUse few = CpuPerCallOf(100, threads, cores.Server, cores.Load);
    const CpuUse many = CpuPerCallOf(4000, threads, cores.Server, cores.Load);
    state.SetIterationTime(1);
    state.counters["us_per_call_100"] = few.UsPerCall;
    state.counters["us_per_call_4000"] = many.UsPerCall;
    state.counters["ratio"] = few.UsPerCall > 0 ? many.UsPerCall / few.UsPerCall : 0;
    state.counters["wait_share"] = std::max(few.WaitShare, many.WaitShare);
    state.counters["pinned"] = cores.Server.empty() ? 0 : 1;
  }
}

void LatencyAtHalfCapacity(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const CoreSplit cores = SplitCores(4);
    ServerProcess server(MARBLETON_SERVER_BIN, Unlimited(4), "warn", cores.Server);
    const double saturation = Saturation(server.Port(), clients, cores.Load);
    load::Options open = Base(server.Port(), clients, load::Mode::Open);
    OnLoadCores(open, cores.Load);
    open.Rate = saturation / 2;
    open.Seconds = 3;
    const load::Report r = load::Run(open);
    Report(state, r);
    state.counters["capacity_per_s"] = saturation;
    state.counters["offered_per_s"] = open.Rate;
  }
}

// Connects over the cap, all at once: how long until each hears why it was refused.
void OverCapBurst(benchmark::State& state) {
  const int burst = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, {"--max-ccu", "1", "--threads", "4"}, "warn");
    struct Refused : ITransportHandler {
      std::int64_t AtUs = -1;
      std::uint32_t Reason = 0;
      void OnTransportConnected() override {}
      void OnTransportMessage(const std::uint8_t*, std::size_t) override {}
      void OnTransportDisconnected(std::uint32_t reason, bool) override {
        Reason = reason;
        AtUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }
    };
    // One seated client holds the only place.
    EnetClientTransport seated;
    Refused seatedEvents;
    seated.Connect("127.0.0.1", server.Port(), 0);
    for (int i = 0; i < 200; ++i) {
      seated.Poll(seatedEvents);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<std::unique_ptr<EnetClientTransport>> links(static_cast<std::size_t>(burst));
    std::vector<Refused> heard(static_cast<std::size_t>(burst));
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t startUs = std::chrono::duration_cast<std::chrono::microseconds>(start.time_since_epoch()).count();
    for (auto& link : links) {
      link = std::make_unique<EnetClientTransport>();
      link->Connect("127.0.0.1", server.Port(), 0);
      link->Flush();
    }
    const auto deadline = start + std::chrono::seconds(15);
    bool all = false;
    while (!all && std::chrono::steady_clock::now() < deadline) {
      all = true;
      for (std::size_t i = 0; i < links.size(); ++i) {
        links[i]->Poll(heard[i]);
        all = all && heard[i].AtUs >= 0;
      }
      seated.Poll(seatedEvents);
    }
    std::vector<double> ms;
    int full = 0;
    for (const Refused& r : heard) {
      ms.push_back(r.AtUs < 0 ? 15000.0 : static_cast<double>(r.AtUs - startUs) / 1000.0);
      full += r.Reason == static_cast<std::uint32_t>(wire::DisconnectReason::ServerFull);
    }
    std::sort(ms.begin(), ms.end());
    state.SetIterationTime(ms.back() / 1000.0);
    state.counters["heard_full"] = full;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
}

// Players in two-player rooms, each making a move every one to three seconds.
void MatchTraffic(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, Unlimited(4, clients + 64), "warn");
    load::Options match = Base(server.Port(), clients, load::Mode::Match);
    match.Seconds = 5;
    match.WarmupSeconds = 3;  // every player has moved once before the window opens
    ProcessUse ready;
    auto readyAt = std::chrono::steady_clock::now();
    const load::Report r = load::Run(match, [&] {
      ready = Use(server.Pid());
      readyAt = std::chrono::steady_clock::now();
    });
    const ProcessUse end = Use(server.Pid());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - readyAt).count();
    Report(state, r);
    state.counters["server_cores"] = (end.CpuSeconds - ready.CpuSeconds) / wall;
  }
}

void IdleClients(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, Unlimited(4), "warn");
    const ProcessUse empty = Use(server.Pid());
    ProcessUse ready;
    auto readyAt = std::chrono::steady_clock::now();
    load::Options idle = Base(server.Port(), clients, load::Mode::Idle);
    idle.Seconds = 5;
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

// What a server holds before anyone comes, as it starts by default: the default cap, one
// thread per core. Read once its threads have made their first sweeps.
void EmptyServer(benchmark::State& state) {
  for (auto _ : state) {
    ServerProcess server(MARBLETON_SERVER_BIN, {}, "warn");
    constexpr double kSettleSeconds = 1.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const ProcessUse empty = Use(server.Pid());
    state.SetIterationTime(kSettleSeconds);
    state.counters["rss_mb"] = empty.RssMb;
    state.counters["threads"] = static_cast<double>(std::thread::hardware_concurrency());
  }
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Five repetitions; the report keeps their median, min and max.
benchmark::internal::Benchmark* Figure(benchmark::internal::Benchmark* b) {
  return b->Iterations(1)
      ->Repetitions(5)
      ->ComputeStatistics("min", Min)
      ->ComputeStatistics("max", Max)
      ->ReportAggregatesOnly(true)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
}

BENCHMARK(RelayVsForwarder)->Args({400, 8})->Args({400, 1})->Apply([](benchmark::internal::Benchmark* b) { Figure(b); });
BENCHMARK(CpuPerCall)->Arg(4)->Arg(15)->Apply([](benchmark::internal::Benchmark* b) { Figure(b); });
BENCHMARK(OpenLoopCapacity)->Arg(4)->Apply([](benchmark::internal::Benchmark* b) { Figure(b); });
BENCHMARK(LatencyAtHalfCapacity)->Arg(2000)->Apply([](benchmark::internal::Benchmark* b) { Figure(b); });
BENCHMARK(OverCapBurst)->Arg(200)->Apply([](benchmark::internal::Benchmark* b) { Figure(b); });
BENCHMARK(MatchTraffic)->Arg(10000)->Apply([](benchmark::internal::Benchmark* b) { Figure(b); });
BENCHMARK(IdleClients)->Arg(4000)->Apply([](benchmark::internal::Benchmark* b) { Figure(b); });
BENCHMARK(EmptyServer)->Apply([](benchmark::internal::Benchmark* b) { Figure(b); });

}  // namespace
}  // namespace mb

BENCHMARK_MAIN();
