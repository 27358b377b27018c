// marbleton-sim: single-player matches headless on the fixed-step clock, as fast as the
// machine allows, reported as JSON Lines (or as readable text).

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "CommandLine.h"
#include "engine/TextExcerpt.h"
#include "replay/ScenarioFile.h"
#include "sim/SimMatch.h"

namespace {

// Exit statuses, also listed in --help.
constexpr int kExitOk = 0;
// Left with when the replay file cannot be written; by then every match has been played and
// reported.
constexpr int kExitWriteFailed = 1;
// Taken from the shared command line code, so a refused scenario file ends the same way as a
// refused command line. kStatusHelp spells the number out as 2 and has to be kept in step by hand.
constexpr int kExitRefused = mb::cli::kUsageError;
constexpr const char* kStatusHelp =
    "Exit status: 0 when every match was played (and the replay file written), 1 when the replay file "
    "cannot be written, 2 when the command line or the scenario file is refused (one line on stderr says why).";

// Indexed by block type code, so code 4 is Kirsche. The order has to agree with the letters of the
// settled branch, and the length with the 7 in TypeName.
const char* const kTypeNames[] = {"Diamant", "Coin", "Star", "Banana", "Kirsche", "Orange", "Traube"};

// A code outside the table comes out as its digits: 2 gives "Star", 7 gives "7" and -1 gives "-1".
std::string TypeName(int code) { return code >= 0 && code < 7 ? kTypeNames[code] : std::to_string(code); }

// One line of the report in words, for people watching a match.
void PrintReadable(const nlohmann::json& line) {
  // Each key a branch reads must be in that event's line, because nlohmann's operator[] on a const
  // object does not handle a missing one. An event with no branch here prints nothing.
  const std::string event = line["event"];
  if (event == "turn") {
    std::printf("\nTurn %d: %s, with a %s (multiplier %.2f)\n", line["turn"].get<int>(),
                line["player"] == "local" ? "you (autopilot)" : "the computer", TypeName(line["block"]).c_str(),
                line["multiplier"].get<double>());
  } else if (event == "push") {
    std::printf("  pushes in at slot %d\n", line["slot"].get<int>());
  } else if (event == "run") {
    std::printf("  a run of %d %s: %d points\n", line["length"].get<int>(), TypeName(line["type"]).c_str(),
                line["points"].get<int>());
  } else if (event == "combo") {
    std::printf("  combo x%d!\n", line["count"].get<int>());
  } else if (event == "refill") {
    std::printf("  the board is refilled with %zu blocks\n", line["types"].size());
  } else if (event == "settled") {
    const auto& board = line["board"];
    // The board is a flat array of 25 codes, row by row from the bottom, so the top row prints
    // first: codes 20 to 24, then down to 0 to 4. The cell at x 2, y 3 is code 17.
    for (int y = 4; y >= 0; --y) {
      std::printf("    ");
      for (int x = 0; x < 5; ++x) {
        const int c = board[static_cast<std::size_t>(5 * y + x)];
        // A negative code is an empty cell. The rest index the letters directly, 2 giving 'S', so
        // a code here must not exceed 6.
        std::printf(" %c", c < 0 ? '.' : "DCSBKOT"[c]);
      }
      std::printf("\n");
    }
    std::printf("  score: you %d, computer %d\n", line["local"].get<int>(), line["opponent"].get<int>());
  } else if (event == "end") {
    const auto& winner = line["winner"];
    // The null test comes first because a null winner also differs from "local" and would
    // otherwise read as a win for the computer.
    std::printf("\nMatch over after %d turns and %.1f s of game time: %s (%d : %d)\n", line["turns"].get<int>(),
                line["game_time"].get<double>(),
                winner.is_null() ? "undecided" : (winner == "local" ? "you win" : "the computer wins"),
                line["local"].get<int>(), line["opponent"].get<int>());
  } else if (event == "summary") {
    std::printf("\n%d matches: you won %d, the computer %d; %.0f s of game time in %.3f s.\n",
                line["matches"].get<int>(), line["local_wins"].get<int>(), line["opponent_wins"].get<int>(),
                line["game_time"].get<double>(), line["wall_time"].get<double>());
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs Marbleton single-player matches headless, the computer opponent against the autopilot, "
               "and reports every turn as JSON Lines."};
  std::uint64_t seed = 0;
  int matches = 1;
  float difficulty = 0.5f;
  float autopilot = 0.5f;
  bool dummy = false;
  std::string replayOut;
  std::string scenarioFile;
  std::string format = "json";
  // capture_default_str copies the variable's value into the help at this moment, so the defaults
  // have to be set before the options are added.
  app.add_option("--seed", seed, "seed of the whole run")->capture_default_str();
  // The lower bound of 1 also means that lastRecord always comes from a match that was played.
  app.add_option("--matches", matches, "how many matches to play")->capture_default_str()->check(CLI::Range(1, 1000000));
  app.add_option("--difficulty", difficulty, "the computer opponent's strength (0 to 1)")->capture_default_str()
      ->check(CLI::Range(0.0f, 1.0f));
  app.add_option("--autopilot", autopilot, "the local side's strength (0 to 1)")->capture_default_str()
      ->check(CLI::Range(0.0f, 1.0f));
  app.add_flag("--dummy", dummy, "play against an invented online opponent instead of a chosen difficulty");
  app.add_option("--replay-out", replayOut, "write the (last) match played as a scenario file that replays it");
  app.add_option("--scenario", scenarioFile, "play the match this scenario file fixes instead of drawing one");
  app.add_option("--format", format, "json (one JSON object per line) or text (readable)")->capture_default_str()
      ->check(CLI::IsMember({"json", "text"}));
  app.footer(kStatusHelp);
  mb::cli::AddVersion(app, "marbleton-sim");
  if (const auto status = mb::cli::Parse(app, "marbleton-sim", argc, argv)) {
    return *status;
  }

  std::optional<mb::Scenario> scenario;
  if (!scenarioFile.empty()) {
    auto parsed = mb::LoadScenarioFile(scenarioFile);
    if (auto* error = std::get_if<mb::ScenarioError>(&parsed)) {
      std::fprintf(stderr, "marbleton-sim: %s\n", error->message.c_str());
      return kExitRefused;
    }
    scenario = std::get<mb::Scenario>(parsed);
    // A scenario file fixes a single match, so this overrides --matches: asking for 50 still plays
    // one.
    matches = 1;
  }

  const bool readable = format == "text";
  const mb::EmitLine emit = [readable](const nlohmann::json& line) {
    if (readable) {
      PrintReadable(line);
    } else {
      // dump() without an indent keeps the object on one line, as JSON Lines needs.
      std::cout << line.dump() << '\n';
    }
  };

  const auto wallStart = std::chrono::steady_clock::now();
  int localWins = 0;
  int opponentWins = 0;
  std::uint64_t frames = 0;
  double gameTime = 0.0;
  mb::Scenario lastRecord;
  for (int m = 0; m < matches; ++m) {
    mb::SimSettings settings;
    settings.seed = seed;
    // The seed is the same for each match of the run; only this index, from 0 to matches - 1,
    // tells them apart.
    settings.match = m;
    settings.difficulty = difficulty;
    settings.autopilot = autopilot;
    settings.dummy = dummy;
    // Points into the optional above, which outlives the loop; null means that no scenario was
    // given.
    settings.scenario = scenario ? &*scenario : nullptr;
    mb::SimOutcome outcome = mb::RunSimMatch(settings, emit);
    if (outcome.localWon) {
      // An undecided match has no value in localWon and counts for neither side, so the two totals
      // can add up to less than matches. The conditional picks the counter itself, which is then
      // incremented.
      ++(*outcome.localWon ? localWins : opponentWins);
    }
    frames += outcome.frames;
    gameTime += outcome.gameTime;
    // Each match replaces the record before it, so with --matches 3 the replay file holds the
    // match of index 2.
    lastRecord = std::move(outcome.record);
  }
  // Read before the summary is emitted, so it covers playing and reporting the matches but not
  // writing the replay file.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  emit({{"event", "summary"}, {"matches", matches}, {"local_wins", localWins}, {"opponent_wins", opponentWins},
        {"frames", frames}, {"game_time", mb::RoundedDecimals(gameTime, 4)}, {"wall_time", mb::RoundedDecimals(wall, 6)}});
  std::cout.flush();

  if (!replayOut.empty()) {
    std::ofstream out(replayOut, std::ios::trunc);
    out << mb::WriteScenario(lastRecord);
    // A file that could not be opened is caught here too, since writing to an unopened stream
    // leaves it failed.
    if (!out) {
      std::fprintf(stderr, "marbleton-sim: cannot write replay file %s\n", mb::Excerpt(replayOut, 200).c_str());
      return kExitWriteFailed;
    }
  }
  return kExitOk;
}
