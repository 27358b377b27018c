// Three room servers and one Redis acting as one service, on this machine.
// ServiceMatches: N pairs of load-generator players on match traffic (a move every one to
// three seconds, chat now and then); each pair's room is made on one instance and its joiner
// enters through the next, which redirects it. Reported: the players connected and failed,
// the relay's one-way latency, each instance's CPU share (cores) from the moment all pairs
// are in their rooms, Redis commands per second over the whole run and while they play (INFO
// stats).
// ServiceBotMatches: the same with whole matches of marbleton-bot --pairs N (boards checked).
// Join: the time from a JoinRoom request to the joined room, for a join on the room's own
// instance and for one entering through another instance and following the Redirect.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Affinity.h"
#include "LoadGen.h"
#include "BotSummary.h"
#include "CoreSplit.h"
#include "ProcessUse.h"
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "net/EnetClientTransport.h"
#include "net/RoomClient.h"

namespace mb {
namespace {

using Clock = std::chrono::steady_clock;

struct ServiceUnderTest {
  explicit ServiceUnderTest(const char* logLevel = "warn") {
    ok = redis.Start(cores.Server);
    for (auto& server : servers) {
      // The benchmarks measure the service, not its budget: the rate limit is lifted.
      server = std::make_unique<ServerProcess>(
          MARBLETON_SERVER_BIN,
          std::vector<std::string>{"--redis", redis.Address(), "--max-ccu", "8000", "--threads", "2",
                                   "--peer-timeout-ms", "30000", "--max-msg-rate", "1000000", "--msg-burst",
                                   "10000000"},
          logLevel, cores.Server);
      ok = ok && server->Running();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // every instance registered
  }
  std::string At(int i) const { return "127.0.0.1:" + std::to_string(servers[i]->Port()); }
  double RedisCommands() const { return std::strtod(redis.Info("total_commands_processed").c_str(), nullptr); }

  CoreSplit cores = SplitCores(4);  // the three instances and Redis share the last four
  RedisProcess redis;
  std::unique_ptr<ServerProcess> servers[3];
  bool ok = false;
};

bool CanRun(benchmark::State& state) {
  if (!RedisProcess::Binary().empty()) return true;
  state.SkipWithError("redis-server is not installed");
  return false;
}

bool Started(benchmark::State& state, const ServiceUnderTest& service) {
  if (!service.ok) state.SkipWithError("the service did not start");
  return service.ok;
}

void ServiceMatches(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  if (!CanRun(state)) return;
  for (auto _ : state) {
    ServiceUnderTest service;
    if (!Started(state, service)) break;
    load::Options match;
    for (auto& server : service.servers) match.ServicePorts.push_back(server->Port());
    match.Clients = 2 * pairs;
    match.LoadMode = load::Mode::Match;
    match.Threads = 8;
    match.Cpus = service.cores.Load;
    match.Seconds = 10;
    match.WarmupSeconds = 3;  // every player has moved once before the window opens
    const double commandsBefore = service.RedisCommands();
    const auto start = Clock::now();
    ProcessUse ready[3];
    auto readyAt = Clock::now();
    double commandsReady = commandsBefore;
    const load::Report r = load::Run(match, [&] {
      for (int i = 0; i < 3; ++i) ready[i] = Use(service.servers[i]->Pid());
      commandsReady = service.RedisCommands();
      readyAt = Clock::now();
    });
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double measured = std::chrono::duration<double>(Clock::now() - readyAt).count();
    state.SetIterationTime(r.Seconds);
    const char* names[3] = {"a_cores", "b_cores", "c_cores"};
    for (int i = 0; i < 3; ++i) {
      state.counters[names[i]] = (Use(service.servers[i]->Pid()).CpuSeconds - ready[i].CpuSeconds) / measured;
    }
    const double commandsEnd = service.RedisCommands();
    state.counters["redis_ops_per_s"] = (commandsEnd - commandsBefore) / wall;
    state.counters["redis_steady_ops_per_s"] = (commandsEnd - commandsReady) / measured;  // all paired, playing
    state.counters["connected"] = r.Connected;
    state.counters["failed"] = r.Failed;
    state.counters["per_s"] = r.PerSecond;
    state.counters["p50_us"] = static_cast<double>(r.P50Us);
    state.counters["p99_us"] = static_cast<double>(r.P99Us);
    state.counters["max_us"] = static_cast<double>(r.MaxUs);
  }
}

void ServiceBotMatches(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  if (!CanRun(state)) return;
  for (auto _ : state) {
    ServiceUnderTest service;
    if (!Started(state, service)) break;
    ProcessUse before[3];
    for (int i = 0; i < 3; ++i) before[i] = Use(service.servers[i]->Pid());
    const double commandsBefore = service.RedisCommands();
    const auto start = Clock::now();
    const nlohmann::json summary =
        BotSummary(std::string(MARBLETON_BOT_BIN) + " --server " + service.At(0) + " --join-server " + service.At(1) +
               " --join-server " + service.At(2) + " --pairs " + std::to_string(pairs) + " --peer-timeout-ms 30000");
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(wall);
    if (!summary.is_object() || !summary.contains("push_latency_ms")) {
      state.SkipWithError("the bot gave no summary");
      break;
    }
    const char* names[3] = {"a_cpu_percent", "b_cpu_percent", "c_cpu_percent"};  // over the whole run
    for (int i = 0; i < 3; ++i) {
      const ProcessUse after = Use(service.servers[i]->Pid());
      state.counters[names[i]] = 100.0 * (after.CpuSeconds - before[i].CpuSeconds) / wall;
    }
    state.counters["redis_ops_per_s"] = (service.RedisCommands() - commandsBefore) / wall;
    state.counters["completed_devices"] = summary["completed"].get<double>();
    state.counters["boards_disagreeing"] = summary["boards_disagreeing"].get<double>();
    const auto& latency = summary["push_latency_ms"];
    state.counters["push_p50_ms"] = latency.value("p50", 0.0);
    state.counters["push_p99_ms"] = latency.value("p99", 0.0);
  }
}

// A client whose listener only notes what the join needs.
struct JoinWatch : IMultiplayerListener {
  bool lobby = false;
  bool joined = false;
  bool failed = false;
  void OnJoinedLobby() override { lobby = true; }
  void OnJoinedRoom() override { joined = true; }
  void OnJoinRoomFailed(NetError, const std::string&) override { failed = true; }
};

std::unique_ptr<RoomClient> Client(std::uint16_t port, JoinWatch& watch) {
  auto client =
      std::make_unique<RoomClient>(std::make_unique<EnetClientTransport>(EnetTransportSettings{}), "127.0.0.1", port);
  client->SetListener(&watch);
  return client;
}

template <class Done>
bool ServiceUntil(RoomClient& client, Done done, double seconds = 10.0) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && Clock::now() < deadline) {
    client.Service();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return done();
}

// range(0): 0 joins on the room's own instance, 1 enters through another and is redirected.
void Join(benchmark::State& state) {
  if (!CanRun(state)) return;
  ServiceUnderTest service;
  JoinWatch hostWatch;
  auto host = Client(service.servers[0]->Port(), hostWatch);
  host->Connect("MBT-bench");
  ServiceUntil(*host, [&] { return host->IsConnectedAndReady(); });
  host->JoinLobby("FriendsGame");
  ServiceUntil(*host, [&] { return hostWatch.lobby; });
  RoomOptions options;
  options.MaxPlayers = 64;  // the server's default largest room
  host->CreateRoom("4242", options);
  ServiceUntil(*host, [&] { return hostWatch.joined; });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // listed everywhere
  const std::uint16_t entry = service.servers[state.range(0) == 0 ? 0 : 1]->Port();
  for (auto _ : state) {
    JoinWatch watch;
    auto client = Client(entry, watch);
    client->Connect("MBT-bench");
    ServiceUntil(*client, [&] { return client->IsConnectedAndReady(); });
    client->JoinLobby("FriendsGame");
    ServiceUntil(*client, [&] { return watch.lobby; });
    const auto start = Clock::now();
    client->JoinRoom("4242");
    const bool joined = ServiceUntil(*client, [&] { return watch.joined || watch.failed; }) && watch.joined;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    host->Service();
    if (!joined) {
      std::fprintf(stderr, "join failed: state %s, failed %d, host in room %d\n", client->StateName(), watch.failed,
                   host->InRoom());
      state.SkipWithError("the join failed");
      break;
    }
    client->LeaveRoom();
    ServiceUntil(*client, [&] { return !client->InRoom(); }, 1.0);
    client->Disconnect();
    ServiceUntil(*client, [&] { return client->State() == ClientState::Disconnected; }, 1.0);
  }
}

BENCHMARK(ServiceMatches)->Arg(3000)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ServiceBotMatches)->Arg(20)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Join)->ArgName("redirected")->Arg(0)->Arg(1)->Iterations(50)->Repetitions(5)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mb

BENCHMARK_MAIN();
