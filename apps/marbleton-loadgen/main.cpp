// marbleton-loadgen: drives a room server with many clients from one process and reports
// throughput and one-way latency percentiles; or runs a bare ENet forwarder as the yardstick.

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include "LoadGen.h"

namespace {

// The one thing the signal handler and the wait loop in main share. A handler may do very little,
// so it only sets this flag and leaves the ending to main.
std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested.store(true); }

}  // namespace

int main(int argc, char** argv) {
  // The options below are bound to these variables by reference: parsing writes straight into
  // them, and capture_default_str puts the value they hold at that moment into --help.
  mb::load::Options o;
  std::string mode = "closed";
  bool forwardServer = false;
  CLI::App app{"Load generator for marbleton-server: many clients in one process, paired in two-player rooms"};
  app.add_option("--host", o.Host, "Server address")->capture_default_str();
  app.add_option("--port", o.Port, "Server port")->capture_default_str();
  // excludes looks --port up by name, so --port must already have been added.
  app.add_option("--service-port", o.ServicePorts,
                 "Ports of the instances of one service (on --host), instead of --port: each room is made on one "
                 "and joined through the next, which redirects")->excludes("--port");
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
  app.add_option("--payload-ints", o.PayloadInts, "Length of the int array in each call")->capture_default_str();
  app.add_option("--game-version", o.Version, "Game version the clients present")->capture_default_str();
  app.add_flag("--forward-server", forwardServer, "Run a bare ENet forwarder on --port until interrupted");
  app.footer("Exit status: 0 when every client connected and joined, 1 when the forwarder cannot bind its port, "
             "2 when some clients failed to connect or join, 100 or more when the command line is refused.");
  // On a refused command line or --help this macro returns from main with CLI11's own exit status.
  CLI11_PARSE(app, argc, argv);
  // The IsMember check has already limited mode to known names, so the result is not looked at
  // here.
  mb::load::ParseMode(mode, o.LoadMode);

  if (forwardServer) {
    mb::load::ForwardServer forwarder(o.Port);
    // Port 0 stands for a failed bind.
    if (forwarder.Port() == 0) {
      std::cerr << "cannot bind port " << o.Port << "\n";
      return 1;
    }
    std::cout << "forwarder on port " << forwarder.Port() << std::endl;
    // Installed only once the port is bound. The loop below looks at the flag every 50 ms, so a
    // signal ends the program within about that time, and returning from main destroys the
    // forwarder.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (!stopRequested.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
  }
  // The callback prints its line with std::endl, which flushes, so a script reading a pipe sees it
  // at once and not at exit.
  const mb::load::Report report = mb::load::Run(o, [&] {
    std::cout << "all clients ready, measuring" << std::endl;
  });
  std::cout << report.ToText();
  // The report is printed in either case; the status only tells whether some clients failed.
  return report.Failed == 0 ? 0 : 2;
}
