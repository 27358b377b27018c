// marbleton-server: the room server. Parses the command line (and the settings file it names),
// serves until SIGINT or SIGTERM, then says goodbye to every client and exits.

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "CommandLine.h"
#include "EnetServer.h"
#include "MetricsEndpoint.h"
#include "RedisDirectory.h"
#include "RoomServer.h"
#include "ServerConfig.h"
#include "ServerLog.h"
#include "ServiceNotify.h"
#include "ServiceOptions.h"
#include "WebSocketListener.h"

namespace {

// Shared between the signal handler, which sets it, and listener.Run, which gets it by reference
// and serves until it is set.
std::atomic<bool> stopRequested{false};

// Does no more than a lock-free atomic store, which is permitted in a signal handler; the whole
// shutdown runs in main after listener.Run returns.
void RequestStop(int) { stopRequested.store(true); }

// A name for this instance in the shared directory, fresh on every start so that a restarted
// server never inherits the claims of its previous life.
std::string DrawInstanceId() {
  std::random_device device;
  // Joins two 32-bit draws into one 64-bit seed. The cast has to come before the shift, since
  // shifting a 32-bit value by 32 is undefined.
  std::mt19937_64 draw((static_cast<std::uint64_t>(device()) << 32) ^ device());
  // Sixteen hex digits and the terminating null. The zero padding keeps each name the same length:
  // a draw of 0x2a becomes 000000000000002a.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(draw()));
  return text;
}

// Where players of the other instances are sent: as given, a host given without a port gets
// the bound one, and no address given means the bind address (not a wildcard).
bool PublicAddress(const mb::ServerConfig& config, std::uint16_t boundPort, std::string& address) {
  std::string host;
  std::uint16_t port = 0;
  if (config.PublicAddress.empty()) {
    // A wildcard is good for listening but is no destination a player could connect to, so the
    // operator has to give --public-address in this case.
    if (config.Bind == "0.0.0.0" || config.Bind == "::" || config.Bind.empty()) return false;
    address = config.Bind + ":" + std::to_string(boundPort);
  } else if (mb::wire::SplitAddress(config.PublicAddress, host, port)) {
    // SplitAddress serves only as a test here; host and port are thrown away and the text is
    // passed on as it was given.
    address = config.PublicAddress;
  } else if (config.PublicAddress.find(':') == std::string::npos) {
    // Reached only by text without a colon: with bound port 7777, "host-a" becomes "host-a:7777".
    // Text that has a colon but does not parse, such as "host-a:", is refused below instead of
    // getting a second port.
    address = config.PublicAddress + ":" + std::to_string(boundPort);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  mb::ServerConfig config;
  std::string level = "info";
  // Negative means no WebSocket port at all. Zero cannot serve for that, because it asks for a
  // free port.
  int wsPort = -1;
  // Browsers on the players' phones are what the WebSocket port is for, so it listens on every
  // interface unless told otherwise; ENet keeps to --bind.
  std::string wsBind = "0.0.0.0";
  std::string webRoot;
  int wsMaxPerAddress = mb::kDefaultMaxPerAddress;
  CLI::App app{"Marbleton room server: lobbies, rooms and relayed calls for the game's online matches"};
  app.add_option("--bind", config.Bind, "Address to listen on")->capture_default_str();
  app.add_option("--port", config.Port, "UDP port to listen on (0 picks a free one)")->capture_default_str();
  app.add_option("--max-ccu", config.MaxCcu, "Concurrent users; more are refused with \"server full\"")
      ->capture_default_str()
      ->check(CLI::Range(1, mb::kMaxCcuLimit));
  app.add_option("--log-level", level, "debug, info, warn or error")
      ->capture_default_str()
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
  app.add_option("--peer-timeout-ms", config.PeerTimeoutMs, "Silence after which a client counts as gone")
      ->capture_default_str()
      ->check(CLI::Range(500u, 60000u));
  app.add_option("--hello-timeout-ms", config.HelloTimeoutMs, "Time a new connection has to say hello")
      ->capture_default_str();
  app.add_option("--resume-grace-ms", config.ResumeGraceMs,
                 "How long a room holds the place of a player whose link dropped (0: a drop is a leave)")
      ->capture_default_str()
      ->check(CLI::Range(0u, 600000u));
  app.add_option("--max-message-bytes", config.Limits.MaxMessageBytes, "Largest message a client may send")
      ->capture_default_str()
      ->check(CLI::Range(64, 1 << 20));
  app.add_option("--max-string-length", config.Limits.MaxStringLength, "Longest string in a message, in bytes")
      ->capture_default_str()
      ->check(CLI::Range(1, 0xFFFF));
  app.add_option("--max-array-length", config.Limits.MaxArrayLength, "Longest int array in a call")
      ->capture_default_str()
      ->check(CLI::Range(0, 0xFFFF));
  app.add_option("--max-call-args", config.Limits.MaxArguments, "Most arguments in one call")
      ->capture_default_str()
      ->check(CLI::Range(0, 255));
  app.add_option("--max-msg-rate", config.MessagesPerSecond, "Messages per second a client may keep sending")
      ->capture_default_str()
      ->check(CLI::Range(1u, 1000000u));
  app.add_option("--msg-burst", config.MessageBurst, "Messages a client may send at once above the rate")
      ->capture_default_str()
      ->check(CLI::Range(1u, 10000000u));
  app.add_option("--max-pending-bytes", config.MaxPendingBytes,
                 "Unacknowledged bytes queued to one client before it is closed")
      ->capture_default_str();
  app.add_option("--max-strikes", config.MaxStrikes, "Broken or oversized messages tolerated per connection")
      ->capture_default_str();
  app.add_option("--max-room-players", config.MaxRoomPlayers, "Largest room a client may create")
      ->capture_default_str()
      ->check(CLI::Range(1, 255));
  app.add_option("--socket-buffer-bytes", config.SocketBufferBytes, "UDP send and receive buffer size")
      ->capture_default_str();
  // An empty value in the settings file turns into -1, the "off" that the wsPort tests below look
  // for, and skips the range check.
  app.add_option("--ws-port", wsPort,
                 "Also speak the same messages over WebSocket (at /ws) on this TCP port (0 picks a free one)")
      ->check(mb::OffWhenEmpty(CLI::Range(0, 65535), "-1"));
  app.add_option("--ws-bind", wsBind, "Address the WebSocket port listens on")->capture_default_str();
  app.add_option("--ws-max-per-address", wsMaxPerAddress,
                 "TCP connections (page loads and WebSocket players) one address may hold open on the WebSocket "
                 "port; more are closed at once (0: no limit)")
      ->capture_default_str()
      ->check(CLI::Range(0, mb::kMaxCcuLimit));
  app.add_option("--web-root", webRoot,
                 "Serve this folder's files over HTTP on the WebSocket port (GET and HEAD; e.g. build/web)")
      ->check(mb::OffWhenEmpty(CLI::ExistingDirectory, ""));
  app.add_option("--port-file", config.PortFile,
                 "Write the bound port to this file once listening (and the WebSocket port on a second line)");
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. It is set
  // before the option is added because capture_default_str records the value at that moment for
  // --help.
  config.Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  app.add_option("--threads", config.Threads, "Network threads, each with its own ENet host on the shared port")
      ->capture_default_str()
      ->check(CLI::Range(1, 256));
  app.add_option("--redis", config.Redis,
                 "Redis of a service of several servers, as HOST:PORT: rooms, room lists and quick match are "
                 "shared through it (default: this server stands alone)");
  app.add_option("--public-address", config.PublicAddress,
                 "HOST:PORT where players of the other servers reach this one (default: --bind and the bound "
                 "port; needed when binding to all addresses)");
  // Bound by reference like config, so it has to live in main until the parse is done and its
  // fields are read.
  mb::ServiceOptions service;
  mb::AddServiceOptions(app, service);
  app.footer("Exit status: 0 after a stop by SIGINT or SIGTERM, 1 when the port or the metrics address cannot be "
             "bound, 2 when the command line or the settings file is refused (also when --max-ccu needs more "
             "threads than given, or --redis or --public-address is not HOST:PORT), 3 when the directory key file "
             "cannot be used.");
  // Up to here options were only declared. The checks that follow need the parsed values, and
  // those that compare two options cannot be done by a validator on one of them.
  if (const auto status = mb::ParseOrExit(app, argc, argv)) return *status;
  // The result is ignored because the option's IsMember check allows only the four known levels;
  // the log format below is covered the same way.
  mb::ParseLogLevel(level, config.Level);
  mb::LogFormat format = mb::LogFormat::Text;
  mb::ParseLogFormat(service.LogFormat, format);
  if (!webRoot.empty() && wsPort < 0) {
    std::fprintf(stderr, "marbleton-server: --web-root is served on the WebSocket port: give --ws-port too\n");
    return mb::cli::kUsageError;
  }
  // Each network thread has one ENet host, so threads times users per host is the capacity. The
  // message rounds the division up: were the limit 1000, 2500 users would give (2500 + 999) / 1000
  // = 3 threads.
  if (config.MaxCcu > config.Threads * mb::kMaxCcuPerHost) {
    std::fprintf(stderr, "marbleton-server: --max-ccu %d needs at least %d threads (one ENet host holds %d users)\n",
                 config.MaxCcu, (config.MaxCcu + mb::kMaxCcuPerHost - 1) / mb::kMaxCcuPerHost, mb::kMaxCcuPerHost);
    return mb::cli::kUsageError;
  }

  mb::DirectorySettings directorySettings;
  // Fills the directory's host and port as a side effect of the check. An empty --redis skips it,
  // and the server then runs without a directory.
  if (!config.Redis.empty() && !mb::wire::SplitAddress(config.Redis, directorySettings.Host, directorySettings.Port)) {
    std::fprintf(stderr, "marbleton-server: --redis wants HOST:PORT, not \"%s\"\n", config.Redis.c_str());
    return mb::cli::kUsageError;
  }
  // A rehearsal before anything is bound: the real port is not known yet, so 1 stands in for it
  // and the resulting text is dropped. Whether the call succeeds depends only on the
  // configuration, not on the port, so the answer still holds after binding.
  if (std::string checked; !config.Redis.empty() && !PublicAddress(config, 1, checked)) {
    std::fprintf(stderr, "marbleton-server: --public-address wants HOST:PORT (and is needed with --bind %s)\n",
                 config.Bind.c_str());
    return mb::cli::kUsageError;
  }

  // Read before any socket is opened, so an unusable key file ends the start with status 3 before
  // a port is taken.
  if (!service.DirectoryKeyFile.empty()) {
    std::string why;
    if (!mb::ReadDirectoryKey(service.DirectoryKeyFile, directorySettings.Key, why)) {
      std::fprintf(stderr, "marbleton-server: %s\n", why.c_str());
      return 3;
    }
  }

  // Locals are destroyed in reverse order, so the log and the rooms outlive the listener, the
  // WebSocket listener and the metrics endpoint that are constructed from them.
  mb::ServerLog log(config.Level);
  log.SetFormat(format);
  mb::RoomServer rooms(config, log);
  mb::EnetServer listener(config, rooms, log);
  // Has to succeed before the steps below: they use listener.Port(), which with --port 0 is known
  // only once the socket is bound.
  if (!listener.Start()) {
    return 1;
  }
  // Stays null when no WebSocket port was asked for; the port file, the start and the stop below
  // each test the pointer.
  std::unique_ptr<mb::WebSocketListener> webSocket;
  if (wsPort >= 0) {
    // The cast loses nothing: the option's range check capped the value at 65535, and the test
    // above excluded the -1 that means off.
    webSocket = std::make_unique<mb::WebSocketListener>(listener.Shared(), wsBind, static_cast<std::uint16_t>(wsPort),
                                                        webRoot, wsMaxPerAddress);
    if (!webSocket->Start()) return 1;
  }
  // Constructed in either case but started only when an address was given. A metrics address that
  // cannot be bound ends the program, as a failed listener does.
  mb::MetricsEndpoint metrics(rooms.Metrics(), log);
  if (!service.MetricsAddress.empty()) {
    std::string why;  // the option's check has already refused what does not parse
    const auto address = mb::ParseMetricsAddress(service.MetricsAddress, why);
    if (!address || !metrics.Start(*address)) return 1;
  }
  // The port file tells a waiting script the server is ready, so it comes after everything listens.
  if (!config.PortFile.empty()) {
    // Written whole under a temporary name so a reader never sees half a number.
    const std::string temporary = config.PortFile + ".tmp";
    {
      // The inner block closes the stream, and so flushes it, before the rename; otherwise the
      // final name could appear while the text is still in the buffer.
      std::ofstream out(temporary);
      out << listener.Port() << "\n";
      // The second line exists only with a WebSocket port, so a reader can tell from the line
      // count whether there is one.
      if (webSocket) out << webSocket->Port() << "\n";
    }
    // On POSIX systems this replaces an existing port file in one step, so a reader finds either
    // the old content or the complete new one.
    std::rename(temporary.c_str(), config.PortFile.c_str());
  }
  // Declared before the directory so that it is destroyed after it: the directory is constructed
  // on this channel, and so is the link that the rooms get below.
  mb::DirectoryChannel channel;
  std::unique_ptr<mb::RedisDirectory> directory;
  if (!config.Redis.empty()) {
    PublicAddress(config, listener.Port(), directorySettings.PublicAddress);  // checked above
    directorySettings.InstanceId = DrawInstanceId();
    // The rooms get the channel, the instance name and the public address before the directory
    // starts, and both sides use the same name. It also comes before listener.Run, so the
    // directory is in place when serving begins.
    rooms.UseDirectory(&channel, directorySettings.InstanceId, directorySettings.PublicAddress);
    directory = std::make_unique<mb::RedisDirectory>(directorySettings, channel, log, rooms.Metrics());
    directory->Start();
  }
  // Installed before Run so that a stop request ends its loop and the orderly shutdown below takes
  // place, instead of the signal's default action ending the process.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  // Has to return at once, because the next long call, listener.Run, keeps this thread until the
  // stop.
  if (webSocket) webSocket->RunInBackground();
  mb::NotifyReady("serving on " + config.Bind + ":" + std::to_string(listener.Port()));
  // Blocks until stopRequested is set; everything after it is shutdown.
  listener.Run(stopRequested);
  // Sent before the stops below, so the service manager knows that the shutdown is intended while
  // they are still at work.
  mb::NotifyStopping();
  // Stopped explicitly, not left to the destructors, so that both stops come in this order and are
  // finished before "stopped" is logged.
  if (webSocket) webSocket->Stop();
  if (directory) directory->Stop();  // a clean stop takes our rooms off every list at once
  log.Info("stopped");
  return 0;
}
