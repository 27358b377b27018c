// marbleton-loadgen: drives a room server with many clients from one process and reports
// throughput and one-way latency percentiles; or runs a bare ENet forwarder as the yardstick.

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include "CommandLine.h"
#include "LoadGen.h"
#include "net/Protocol.h"

namespace {

// Set from the signal handler and polled by the wait loop of the forwarder mode, the only mode in
// which main installs the handler.
std::atomic<bool> stopRequested{false};

// A signal handler may do very little; storing to a lock-free atomic is allowed, so printing and
// cleanup stay in main, which notices the flag within about 50 ms.
void RequestStop(int) { stopRequested.store(true); }

}  // namespace

int main(int argc, char** argv) {
  mb::load::Options o;
  std::string mode = "closed";
  bool forwardServer = false;
  CLI::App app{"Load generator for marbleton-server: many clients in one process, paired in two-player rooms"};
  std::string server = o.Host + ":" + std::to_string(o.Port);
  app.add_option("--server", server, "The room server as HOST:PORT (with --forward-server: the port to serve on)")
      ->capture_default_str();
  app.add_option("--service-port", o.ServicePorts,
                 "Ports of the instances of one service on the host of --server, instead of its port: each room is "
                 "made on one and joined through the next, which redirects");
  app.add_option("--clients", o.Clients, "Clients (two per room)")->capture_default_str()->check(CLI::Range(2, 20000));
  app.add_option("--threads", o.Threads, "Worker threads; each owns its clients")->capture_default_str();
  app.add_option("--mode", mode,
                 "closed: a window of calls in flight per client; open: a fixed total rate; match: a move "
                 "every 1-3 s per player and chat now and then; idle: connected, silent; forward: the closed "
                 "loop against a bare ENet forwarder")
      ->capture_default_str()
      ->check(CLI::IsMember({"closed", "open", "match", "idle", "forward"}));
  app.add_option("--window", o.Window, "Closed loop and forward: messages in flight per client")->capture_default_str();
  app.add_option("--rate", o.Rate, "Open loop: calls per second over all clients")->capture_default_str();
  app.add_option("--seconds", o.Seconds, "Measured time")->capture_default_str();
  app.add_option("--warmup", o.WarmupSeconds, "Unmeasured time before it")->capture_default_str();
  app.add_flag("--spin", o.Spin, "Open and match modes: poll without sleeping (a core per worker thread)");
  app.add_option("--payload-ints", o.PayloadInts, "Length of the int array in each call")->capture_default_str();
  app.add_option("--game-version", o.Version, "Game version the clients present")->capture_default_str();
  app.add_flag("--forward-server", forwardServer,
               "Run a bare ENet forwarder on the port of --server until interrupted");
  app.footer("Exit status: 0 when every client connected and joined, 1 when the forwarder cannot bind its port, "
             "2 when the command line is refused, 3 when some clients failed to connect or join.");
  mb::cli::AddVersion(app, "marbleton-loadgen");
  // The options are bound by reference and hold the user's values only after this call. A returned
  // status means the program ends here, before anything connects.
  if (const auto status = mb::cli::Parse(app, "marbleton-loadgen", argc, argv)) return *status;
  // Fills o.Host and o.Port, which still hold their defaults until now. The forwarder mode below
  // uses only the port.
  if (!mb::wire::SplitAddress(server, o.Host, o.Port)) {
    std::cerr << "marbleton-loadgen: --server wants HOST:PORT, such as 127.0.0.1:7777, not \"" << server << "\"\n";
    return mb::cli::kUsageError;
  }
  // The result can be ignored: the IsMember check on --mode has already refused other words.
  mb::load::ParseMode(mode, o.LoadMode);

  if (forwardServer) {
    // The forwarder serves on its own thread, so main only has to wait. A port of 0 after
    // construction is how a failed bind shows, as the constructor returns no status.
    mb::load::ForwardServer forwarder(o.Port);
    if (forwarder.Port() == 0) {
      std::cerr << "marbleton-loadgen: cannot bind port " << o.Port << "\n";
      return 1;
    }
    // std::endl flushes, so a script reading this through a pipe sees the line while the process
    // keeps running.
    std::cout << "forwarder on port " << forwarder.Port() << std::endl;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (!stopRequested.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
  }
  // Run blocks until the report is complete; the callback prints on this same thread, between the
  // pairing of the clients and the warm-up.
  const mb::load::Report report = mb::load::Run(o, [&] {
    std::cout << "all clients ready, measuring" << std::endl;
  });
  // Printed even when some clients failed, so the figures of those that did connect are still
  // there beside exit status 3.
  std::cout << report.ToText();
  return report.Failed == 0 ? 0 : 3;
}
