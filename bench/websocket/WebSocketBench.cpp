// A relayed call's round trip through the room server on loopback, over ENet and over
// WebSocket, each figure the median of five repetitions with min and max: two players in one
// room, one calls the other, which answers at once; the next call goes when the answer is in.
// In the burst rounds the caller sends three calls at once, as a turn does, and the round is
// over when all three answers are in: the server then writes small messages back to back,
// which a TCP socket that waits for acknowledgements (Nagle) would hold up.
// The server runs on cores 13 and 14, the two clients on core 12.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Affinity.h"
#include "ServerProcess.h"
#include "net/EnetClientTransport.h"
#include "net/RoomClient.h"
#include "net/beast/WebSocketClientTransport.h"

namespace mb {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kVersion = "MBT-bench";
constexpr int kRoundTrips = 2000;

// Answers every call at once, or counts the answers.
class Player : public IMultiplayerListener {
 public:
  // The client is handed a raw pointer to this object, so a Player has to stay where it was built.
  // Of the two in a run, the one with answers set replies and the other only counts.
  Player(std::unique_ptr<IClientTransport> link, std::uint16_t port, bool answers)
      : client(std::move(link), "127.0.0.1", port), answers_(answers) {
    client.SetListener(this);
  }
  void OnRemoteCall(const RemoteCall& call) override {
    if (answers_) {
      // The answer carries the arguments it was sent, so both directions move the same payload. In
      // a room of two, Others is just the caller.
      client.SendCall("Pong", CallTarget::Others, 0, call.Args);
    } else {
      ++answered;
    }
  }
  RoomClient client;
  int answered = 0;

 private:
  bool answers_;
};

std::unique_ptr<IClientTransport> Link(bool webSocket) {
  if (webSocket) return std::make_unique<WebSocketClientTransport>();
  return std::make_unique<EnetClientTransport>();
}

// Drives both players from the one calling thread, without a sleep, since any pause here would
// show up in the measured round trip. Returns false once ten seconds pass without done.
template <class Done>
bool ServiceUntil(Player& a, Player& b, Done done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    a.client.Service();
    b.client.Service();
  }
  return true;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Arguments: 0 over ENet, 1 over WebSocket; the calls of a round.
void CallRoundTrip(benchmark::State& state) {
  const bool webSocket = state.range(0) == 1;
  const int burst = static_cast<int>(state.range(1));
  const std::vector<int> mine = AllowedCpus();
  PinThisThread({12});
  ServerProcess server(MARBLETON_SERVER_BIN,
                       {"--ws-port", "0", "--ws-bind", "127.0.0.1", "--threads", "1", "--max-msg-rate", "1000000",
                        "--msg-burst", "10000000"},
                       "warn", {13, 14});
  for (auto _ : state) {
    Player anna(Link(webSocket), webSocket ? server.WsPort() : server.Port(), false);
    Player bea(Link(webSocket), webSocket ? server.WsPort() : server.Port(), true);
    anna.client.Connect(kVersion);
    bea.client.Connect(kVersion);
    bool ready = ServiceUntil(anna, bea, [&] { return anna.client.IsConnectedAndReady() && bea.client.IsConnectedAndReady(); });
    ready = ready && anna.client.CreateRoom("bench", RoomOptions{}) && ServiceUntil(anna, bea, [&] { return anna.client.InRoom(); });
    ready = ready && bea.client.JoinRoom("bench") &&
            ServiceUntil(anna, bea, [&] { return bea.client.InRoom() && anna.client.OtherPlayers().size() == 1; });
    if (!ready) {
      state.SkipWithError("the players did not meet in a room");
      break;
    }
    std::vector<double> micros;
    micros.reserve(kRoundTrips);
    const CallArgs args{std::int32_t{7}, std::vector<std::int32_t>(25, 3)};
    const auto start = Clock::now();
    for (int i = 0; i < kRoundTrips; ++i) {
      const auto sent = Clock::now();
      for (int k = 0; k < burst; ++k) anna.client.SendCall("Ping", CallTarget::Others, 0, args);
      if (!ServiceUntil(anna, bea, [&] { return anna.answered == (i + 1) * burst; })) break;
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (micros.size() != kRoundTrips) {
      state.SkipWithError("an answer did not come");
      break;
    }
    state.counters["p50_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
  }
  PinThisThread(mine);
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(CallRoundTrip)
    ->ArgNames({"websocket", "burst"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mb

BENCHMARK_MAIN();
