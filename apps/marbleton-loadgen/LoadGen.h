#pragma once
// Many multiplayer clients in one process, spread over worker threads (each thread owns its
// clients' ENet hosts). Clients pair up in two-player rooms and relay calls to each other in a
// closed loop (a fixed number in flight), an open loop (a fixed rate, each call stamped when it
// was due) or a match's rhythm (a move every one to three seconds, chat now and then), or sit
// idle; a forward mode sends the closed loop's traffic through a bare ENet forwarder instead. One-way latencies come from microsecond timestamps
// carried in the calls, since ENet keeps round trips only in whole milliseconds.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace mb {
namespace load {

enum class Mode { Closed, Open, Idle, Forward, Match };

bool ParseMode(const std::string& text, Mode& mode);

struct Options {
  std::string Host = "127.0.0.1";
  std::uint16_t Port = 7777;
  // The instances of one service: pair p makes its room on instance p and its joiner enters
  // through the next one, which sends it on; empty: everyone on Port.
  std::vector<std::uint16_t> ServicePorts;
  int Clients = 400;
  int Threads = 8;
  Mode LoadMode = Mode::Closed;
  int Window = 8;           // closed loop and forward: messages each client keeps in flight
  double Rate = 10000;      // open loop: calls per second over all clients
  double Seconds = 5;       // measured time
  double WarmupSeconds = 1;
  int PayloadInts = 4;      // length of the int array each call carries
  int FrameMs = 16;         // idle clients service once per frame
  std::string Version = "MBT-load";
  std::vector<int> Cpus;    // cores the worker threads keep to; all when empty
  std::uint32_t RunId = 0;  // set by Run
};

struct Report {
  int Connected = 0;
  int Failed = 0;
  std::int64_t Sent = 0;
  std::int64_t Received = 0;  // within the measured time
  double Seconds = 0;
  double PerSecond = 0;
  std::size_t Samples = 0;
  std::int64_t P50Us = 0, P90Us = 0, P99Us = 0, P999Us = 0, MaxUs = 0;
  std::uint32_t ServerRate = 0;  // messages per second per client the server allows
  std::int64_t RateNotices = 0;  // rate-limit refusals heard
  std::int64_t RateClosed = 0;   // clients the server closed for their rate
  std::string ToText() const;
};

// whenReady runs on the calling thread once every client is connected and paired, before the
// warm-up; the measured time starts after it returns.
Report Run(const Options& options, const std::function<void()>& whenReady = {});

// A bare ENet host, on a thread of its own, that pairs the two connects carrying the same word
// and hands every packet of one to the other: the relay's traffic without its room logic, the
// yardstick for one host thread.
class ForwardServer {
 public:
  explicit ForwardServer(std::uint16_t port = 0, int peers = 4095);
  ~ForwardServer();
  ForwardServer(const ForwardServer&) = delete;
  ForwardServer& operator=(const ForwardServer&) = delete;
  // 0 when the port could not be bound.
  std::uint16_t Port() const { return port_; }

 private:
  void Serve();

  void* host_ = nullptr;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace load
}  // namespace mb
