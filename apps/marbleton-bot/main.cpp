// marbleton-bot: a headless online player. It hosts a friend room (printing its code) or joins
// one by code through the real room server, and reports as JSON Lines on standard output.
// --pairs runs many host/join pairs in one process, each device with its own engine.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "BotDevice.h"
#include "CommandLine.h"
#include "PairWatch.h"
#include "net/Protocol.h"
#include "net/WebSocketCarriage.h"
#include "sim/SimMatch.h"

namespace {

// The device is held by pointer because its scenes and callbacks keep its address, which must not
// change when the vector grows.
struct Device {
  std::unique_ptr<mb::BotDevice> bot;
  std::string label;  // names the device in messages when several run
};

// One cut of a joiner's link for --drop-random.
mb::BotSettings::LinkCut RandomCut(std::mt19937_64& random) {
  // The elements of a braced list are evaluated left to right, so the draws always come in the
  // order turn, seconds, silent, and a seed repeats its cuts. Both ends of the turn range can be
  // drawn.
  return {std::uniform_int_distribution<int>(2, 10)(random), std::uniform_real_distribution<double>(1.0, 20.0)(random),
          std::bernoulli_distribution(0.5)(random)};
}

bool ParseServer(const std::string& text, mb::BotSettings& settings) {
  return mb::wire::SplitAddress(text, settings.host, settings.port);
}

// A WebSocket address: HOST:PORT, or a ws:// URL whose path, if any, is the server's "/ws".
bool ParseWebSocketServer(std::string text, mb::BotSettings& settings) {
  const std::string scheme = "ws://";
  if (text.compare(0, scheme.size(), scheme) == 0) {
    text = text.substr(scheme.size());
    const auto slash = text.find('/');
    if (slash != std::string::npos) {
      const std::string path = text.substr(slash);
      if (path != "/" && path != mb::kWebSocketPath) return false;
      text = text.substr(0, slash);
    }
  }
  settings.webSocket = true;
  return ParseServer(text, settings);
}

// Steps every device that is still running until all have ended; joiners of a pair learn the
// code their host printed.
void RunAll(std::vector<Device>& devices) {
  // Each pass gives every live device one frame. The loop ends after a pass in which none was
  // stepped.
  for (;;) {
    bool running = false;
    for (std::size_t i = 0; i < devices.size(); ++i) {
      mb::BotDevice& bot = *devices[i].bot;
      if (bot.Finished()) continue;
      // main adds each host directly before its joiner, so i - 1 is the host. The host is stepped
      // first, which lets a joiner take the code in the same pass it appears. A joiner without a
      // code is still stepped, and can connect while it waits. A single device has index 0 and
      // never looks for a host.
      if (!bot.Settings().hostRoom && bot.Settings().joinCode.empty() && i > 0) {
        const mb::BotDevice& host = *devices[i - 1].bot;
        if (host.Code()) bot.SetJoinCode(*host.Code());
        // Such a joiner keeps the outcome Running; skipping it without setting the flag is what
        // lets the loop end.
        if (host.Finished() && !host.Code()) continue;  // never hosted: reported with its host
      }
      running = true;
      bot.Step();
    }
    if (!running) return;
    // The devices wait on each other over the network; a short rest keeps a core free.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"A headless Marbleton online player: hosts a friend room or joins one through the room server, "
               "and reports as JSON Lines."};
  app.footer(
      "Exit status: 0 all matches played; 1 server unreachable; 2 the command line is refused; "
      "3 the code names no room; "
      "4 the opponent left before the matches were played; 5 the connection to the server was lost; "
      "6 the server is full; 7 (--pairs) the two devices of a pair saw different boards; "
      "8 the server left a request unanswered (a welcome, the lobby, a room, a redirect's server, the "
      "opponent's first call) for --reply-timeout-ms.");
  // The options write straight into this object, which then serves as the template copied for
  // every device.
  mb::BotSettings settings;
  std::string server = "127.0.0.1:7777";
  std::string join;
  std::vector<std::string> joinServers;
  // 0 means that --pairs was not given; its range starts at 1, so nobody can type a 0.
  int pairs = 0;
  bool verbose = false;
  std::string webSocket;
  // Kept so that --ws can exclude it. Only a typed --server conflicts; the default value does not.
  auto* serverOption = app.add_option("--server", server, "the room server as HOST:PORT")->capture_default_str();
  app.add_option("--ws", webSocket, "reach the room server over WebSocket instead: HOST:PORT of its --ws-port, or "
                                    "ws://HOST:PORT/ws")
      ->excludes(serverOption);
  auto* hostFlag = app.add_flag("--host", settings.hostRoom, "create a friend room and print its code");
  app.add_option("--join-server", joinServers,
                 "the server(s) joiners connect to as HOST:PORT, taken in turn by the pairs (default: --server); "
                 "another instance of one service sends them on to the room's own");
  auto* joinOption = app.add_option("--join", join, "join the friend room of this code")->excludes(hostFlag);
  app.add_flag("--quick", settings.quickMatch, "search a quick match: paired with whoever else searches")
      ->excludes(hostFlag)
      ->excludes(joinOption);
  app.add_option("--matches", settings.matches, "matches to play, with a rematch after each but the last")
      ->capture_default_str()->check(CLI::Range(1, 100000));
  app.add_option("--autopilot", settings.autopilot, "this player's strength (0 to 1)")->capture_default_str()
      ->check(CLI::Range(0.0f, 1.0f));
  app.add_option("--name", settings.name, "the player's name in the room")->capture_default_str();
  app.add_option("--seed", settings.seed, "seed of this device's random draws")->capture_default_str();
  app.add_option("--pairs", pairs, "run this many host/join pairs in one process")->check(CLI::Range(1, 10000))
      ->excludes(hostFlag);
  app.add_option("--peer-timeout-ms", settings.peerTimeoutMs,
                 "silence after which the server counts as gone (0: the client's default of 5 to 10 s)")
      ->capture_default_str()->check(CLI::Range(0u, 600000u));
  app.add_option("--reply-timeout-ms", settings.replyTimeoutMs,
                 "how long a request waits for the server's answer before the bot gives up (0: the client's "
                 "default of 10 s)")
      ->capture_default_str()->check(CLI::Range(0u, 600000u));
  // Three parallel lists: the entries at one position describe one cut.
  std::vector<int> dropAt;
  std::vector<double> dropFor;
  std::vector<std::string> dropBy;
  app.add_option("--drop-at", dropAt,
                 "cut this device's link when its first match reaches this turn (may be given several times, "
                 "each with its own --drop-for and --drop-by); the session is taken back afterwards")
      ->check(CLI::Range(1, 100000));
  app.add_option("--drop-for", dropFor, "seconds each cut lasts")->check(CLI::Range(0.0, 600.0));
  app.add_option("--drop-by", dropBy,
                 "how each cut is made: link (the link is dropped at once and a new one made after the "
                 "seconds) or silence (the device stops, so the server sees its link time out); default link")
      ->check(CLI::IsMember({"link", "silence"}));
  bool dropRandom = false;
  app.add_flag("--drop-random", dropRandom,
               "(--pairs) cut each joiner's link once, at a turn from 2 to 10 for 1 to 20 s, by link or by "
               "silence, all drawn from --seed; the summary tells how the sessions were taken back");
  app.add_flag("--verbose", verbose, "also write the game's log to standard error");
  mb::cli::AddVersion(app, "marbleton-bot");
  // A status also comes back after --help or --version, where it is 0, so any value here ends the
  // program.
  if (const auto status = mb::cli::Parse(app, "marbleton-bot", argc, argv)) return *status;
  // The lists are matched by position, so every turn needs its seconds. --drop-by may be shorter,
  // since a missing entry means link.
  if (dropFor.size() != dropAt.size() || dropBy.size() > dropAt.size()) {
    std::fprintf(stderr, "marbleton-bot: give each --drop-at one --drop-for (and at most one --drop-by)\n");
    return mb::cli::kUsageError;
  }
  for (std::size_t i = 0; i < dropAt.size(); ++i) {
    // With turns 3 and 8, seconds 2 and 5 and a single "silence", turn 3 gets 2 seconds of silence
    // and turn 8 loses its link for 5. The size check on i must come before dropBy[i] is read.
    settings.cuts.push_back({dropAt[i], dropFor[i], i < dropBy.size() && dropBy[i] == "silence"});
  }

  // When --ws is given the --server default is left unparsed, and settings.webSocket makes every
  // device use that transport.
  if (!webSocket.empty()) {
    if (!ParseWebSocketServer(webSocket, settings)) {
      std::fprintf(stderr, "marbleton-bot: --ws wants HOST:PORT or ws://HOST:PORT/ws, not \"%s\"\n",
                   webSocket.c_str());
      return mb::cli::kUsageError;
    }
  } else if (!ParseServer(server, settings)) {
    std::fprintf(stderr, "marbleton-bot: --server wants HOST:PORT, not \"%s\"\n", server.c_str());
    return mb::cli::kUsageError;
  }
  if (pairs == 0 && !settings.hostRoom && join.empty() && !settings.quickMatch) {
    std::fprintf(stderr, "marbleton-bot: say --host, --join CODE, --quick or --pairs N (see --help)\n");
    return mb::cli::kUsageError;
  }
  // Full copies of the settings serve only to hold the parsed addresses; joinerAt takes just the
  // host and port from them. All are parsed here, so a bad address is refused before any device
  // exists.
  std::vector<mb::BotSettings> joinAt;
  for (const auto& address : joinServers) {
    joinAt.push_back(settings);
    if (!ParseServer(address, joinAt.back())) {
      std::fprintf(stderr, "marbleton-bot: --join-server wants HOST:PORT, not \"%s\"\n", address.c_str());
      return mb::cli::kUsageError;
    }
  }
  // Pairs take the addresses in turn: with two of them, pairs 0, 2 and 4 use the first and pairs 1
  // and 3 the second. With none, the joiner keeps the server of the common settings.
  auto joinerAt = [&](mb::BotSettings s, int pair) {
    if (!joinAt.empty()) {
      const auto& at = joinAt[static_cast<std::size_t>(pair) % joinAt.size()];
      s.host = at.host;
      s.port = at.port;
    }
    return s;
  };
  // --host is already excluded by the parser; these two are refused by hand, as a pair's joiner
  // gets its code from its own host.
  if (pairs > 0 && (!join.empty() || settings.quickMatch)) {
    std::fprintf(stderr, "marbleton-bot: --pairs makes its own rooms; it takes no --join or --quick\n");
    return mb::cli::kUsageError;
  }

  std::vector<Device> devices;
  mb::PairWatch watch;
  // A pair of -1 marks a device running alone: its lines are not watched and go out without the
  // pair and device fields.
  auto add = [&](mb::BotSettings s, std::string label, int pair) {
    // The callback takes its own copy of the label, which is why the label can be moved into the
    // Device below. The watch is held by reference and shared by all devices, so both sides of a
    // pair meet in it.
    auto emit = [label, pair, &watch](const nlohmann::json& line) {
      nlohmann::json out = line;
      if (pair >= 0) {
        // The time is taken as the line is emitted, before the output is written, so the cost of
        // printing this line stays out of its own measurement.
        watch.See(pair, label == "host", line, mb::PairWatch::Clock::now());
        out["pair"] = pair;
        out["device"] = label;
      }
      std::cout << out.dump() << std::endl;  // a code is read by another process at once
    };
    devices.push_back({std::make_unique<mb::BotDevice>(std::move(s), emit), std::move(label)});
    devices.back().bot->engine().Log().SetStandardErrorSink(verbose);
  };
  if (pairs == 0) {
    settings.joinCode = join;
    const char* role = settings.hostRoom ? "host" : settings.quickMatch ? "quick" : "join";
    // A lone joiner or quick player uses the first --join-server address if there is one; a host
    // stays on the main server.
    add(settings.hostRoom ? settings : joinerAt(settings, 0), role, -1);
  }
  // One generator serves all pairs in order, so the same seed and number of pairs give the same
  // cuts.
  std::mt19937_64 cuts(settings.seed);
  for (int p = 0; p < pairs; ++p) {
    mb::BotSettings host = settings;
    host.hostRoom = true;
    // Each pair takes two neighbouring seeds: with --seed 10, pair 3 has 16 for the host and 17
    // for the joiner, so no two devices of a run share one.
    host.seed = settings.seed + 2 * static_cast<std::uint64_t>(p);
    mb::BotSettings joiner = settings;
    joiner.hostRoom = false;
    joiner.seed = host.seed + 1;
    // Replaces the cuts copied from --drop-at for the joiner only; the host keeps any it was
    // given.
    if (dropRandom) joiner.cuts = {RandomCut(cuts)};
    // Host first, then joiner: RunAll finds the host at i - 1, and the messages below take i / 2
    // as the pair number.
    add(host, "host", p);
    add(joinerAt(joiner, p), "join", p);
  }

  const auto wallStart = std::chrono::steady_clock::now();
  RunAll(devices);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  int status = 0;
  int completed = 0;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const mb::BotDevice& bot = *devices[i].bot;
    if (bot.Outcome() == mb::BotOutcome::Completed) {
      ++completed;
      continue;
    }
    // A device still Running here has no message or exit status of its own, so its host's are used
    // for both.
    const mb::BotDevice& failed = bot.Finished() ? bot : *devices[i - 1].bot;  // a joiner whose host never hosted
    // Devices 6 and 7 both give pair 3.
    const std::string who = pairs > 0 ? "pair " + std::to_string(i / 2) + " " + devices[i].label + ": " : "";
    std::fprintf(stderr, "marbleton-bot: %s%s\n", who.c_str(), failed.Message().c_str());
    // The first failure in device order decides the exit status; later ones are only printed. The
    // outcome values are the statuses themselves.
    if (status == 0) status = static_cast<int>(failed.Outcome());
  }
  nlohmann::json summary = {{"event", "summary"}, {"devices", devices.size()}, {"completed", completed}};
  // Wins, frames and game time belong to one device, so they are given only when it ran alone.
  if (pairs == 0) {
    const mb::BotDevice& bot = *devices.front().bot;
    summary["matches"] = bot.MatchesPlayed();
    summary["local_wins"] = bot.LocalWins();
    summary["opponent_wins"] = bot.OpponentWins();
    summary["frames"] = bot.Frames();
    summary["game_time"] = mb::RoundedDecimals(bot.GameTime(), 4);
  }
  summary["wall_time"] = mb::RoundedDecimals(wall, 6);
  if (pairs > 0) {
    summary["boards_compared"] = watch.ComparedBoards();
    summary["boards_disagreeing"] = watch.Disagreements();
    summary["push_latency_ms"] = watch.LatencySummary();
    if (dropRandom) summary["resume_ms"] = watch.ResumeSummary();
    if (watch.Disagreements() > 0) {
      std::fprintf(stderr, "marbleton-bot: %d settled boards differ between the devices of a pair\n",
                   watch.Disagreements());
      // Differing boards set the status only if no device failed, since a failed device's own
      // status comes first.
      if (status == 0) status = 7;
    }
  }
  // Written after all devices have ended, so it is the last line a reader of the output gets.
  std::cout << summary.dump() << '\n';
  std::cout.flush();
  return status;
}
