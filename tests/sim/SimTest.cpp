// The simulator: whole matches, their replays, and the program as an operator runs it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "sim/SimMatch.h"
#include "support/TempFolder.h"

namespace mb {
namespace {

// Checks the simulator at two levels. Play calls RunSimMatch in this process and keeps the report
// lines as text beside the outcome, so two matches can be compared line by line. The SimProgram
// tests run the built program through a shell, with its output and errors sent to files in a
// temporary folder, and judge it by those files and its exit status. RefusedInput adds a table of
// bad inputs to that fixture, whose argument builders run inside the test because they may need
// its folder.
struct Played {
  std::vector<std::string> lines;
  SimOutcome outcome;
};

Played Play(SimSettings settings) {
  Played played;
  played.outcome = RunSimMatch(settings, [&](const nlohmann::json& line) { played.lines.push_back(line.dump()); });
  return played;
}

TEST(Sim, FiftyMatchesEachEndWithAWinnerLeadingBy500AtASettledTurn) {
  for (int m = 0; m < 50; ++m) {
    SimSettings settings;
    // The seed stays fixed and the match index varies, which gives fifty different matches that
    // can be repeated.
    settings.seed = 7;
    settings.match = m;
    const Played played = Play(settings);
    ASSERT_TRUE(played.outcome.localWon.has_value()) << "match " << m;
    nlohmann::json lastSettled;
    for (const std::string& text : played.lines) {
      const auto line = nlohmann::json::parse(text);
      if (line["event"] == "settled") {
        // Overwritten on each settled event, so the last one before the end remains.
        lastSettled = line;
      }
    }
    ASSERT_FALSE(lastSettled.is_null());
    const int lead = lastSettled["local"].get<int>() - lastSettled["opponent"].get<int>();
    EXPECT_GE(std::abs(lead), 500) << "match " << m;
    // The sign of the lead must agree with the reported winner: 1200 to 700 gives +500, so
    // localWon must be true.
    EXPECT_EQ(lead > 0, *played.outcome.localWon) << "match " << m;
    const auto end = nlohmann::json::parse(played.lines.back());
    EXPECT_EQ(end["event"], "end");
    EXPECT_EQ(end["local"], played.outcome.local);
  }
}

TEST(Sim, ReplayReproducesTheMatchInBothModes) {
  for (bool dummy : {false, true}) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SimSettings settings;
      settings.seed = seed;
      settings.dummy = dummy;
      const Played original = Play(settings);
      // The record passes through its written form and back, so the test covers WriteScenario and
      // ParseScenario as well as the replay.
      auto parsed = ParseScenario(WriteScenario(original.outcome.record));
      ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
      SimSettings replay;
      // The settings hold a pointer into parsed, which must therefore outlive the replay. Seed and
      // dummy keep their defaults here, so what the replay needs of them has to come from the
      // scenario.
      replay.scenario = &std::get<Scenario>(parsed);
      const Played again = Play(replay);
      EXPECT_EQ(again.lines, original.lines) << "seed " << seed << (dummy ? " dummy" : "");
    }
  }
}

// Headless, what only shows is left out; the matches must not notice. Any look that fed back
// into the rules (a turn waiting for an animation, a draw from the game's random source) would
// part the two reports.
TEST(Sim, MatchesPlayTheSameWhetherOrNotTheirLooksAreMade) {
  for (bool dummy : {false, true}) {
    for (int m = 0; m < 6; ++m) {
      SimSettings settings;
      settings.seed = 11;
      settings.match = m;
      settings.dummy = dummy;
      const Played headless = Play(settings);
      // The same settings are used again with this one switch changed, so a difference can only
      // come from the looks.
      settings.showsScene = true;
      const Played shown = Play(settings);
      EXPECT_EQ(headless.lines, shown.lines) << "match " << m << (dummy ? " dummy" : "");
      // Catches a wait that costs frames but leaves the report lines equal.
      EXPECT_EQ(headless.outcome.frames, shown.outcome.frames) << "match " << m << (dummy ? " dummy" : "");
    }
  }
}

TEST(Sim, StrongComputerBeatsAWeakAutopilot) {
  int computerWins = 0;
  for (int m = 0; m < 20; ++m) {
    SimSettings settings;
    settings.seed = 21;
    settings.match = m;
    settings.difficulty = 1.0f;
    settings.autopilot = 0.17f;
    // localWon is an optional, and an empty one does not equal false, so an undecided match is not
    // counted as a computer win.
    computerWins += Play(settings).outcome.localWon == false ? 1 : 0;
  }
  EXPECT_GE(computerWins, 15);
}

TEST(Sim, ScenarioEndsUndecidedWhenItsTurnsRunOut) {
  // The board takes 25 numbers, here fifteen block codes and then ten empty cells as -1. Only
  // three turns are listed, too few for a winner on this board.
  auto parsed = ParseScenario(R"({"board":[1,1,2,3,4,5,2,2,6,4,3,6,6,5,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1],
                                  "preview":[1,4,5],"turns":[0,7,12],"multiplier":1.0})");
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
  SimSettings settings;
  settings.scenario = &std::get<Scenario>(parsed);
  const Played played = Play(settings);
  EXPECT_FALSE(played.outcome.localWon.has_value());
  const auto end = nlohmann::json::parse(played.lines.back());
  EXPECT_TRUE(end["winner"].is_null());
  EXPECT_EQ(end["turns"], 3);
  // The first turn is the cascade: 100 + 70 + 10 at the held multiplier.
  int runs = 0;
  std::vector<int> slots;
  for (const std::string& text : played.lines) {
    const auto line = nlohmann::json::parse(text);
    // The event is tested first, so "turn" is read only from run lines; reading a missing key of a
    // const JSON object is not allowed. Only the first turn's runs count, one for each of the
    // three amounts above.
    runs += line["event"] == "run" && line["turn"] == 1 ? 1 : 0;
    if (line["event"] == "push") {
      slots.push_back(line["slot"]);
    }
  }
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(slots, (std::vector<int>{0, 7, 12})) << "both sides push the listed slots";
}

// The program itself, as run from a shell.
class SimProgram : public ::testing::Test {
 protected:
  // Runs the program with stdout and stderr in two files of the test's folder and returns its exit
  // status. The shell splits args at spaces, so one string can carry several options.
  int Run(const std::string& args, const std::string& out, const std::string& err) {
    const std::string command = std::string(MARBLETON_SIM_BIN) + " " + args + " >" + (dir / out).string() + " 2>" +
                                (dir / err).string();
    const int status = std::system(command.c_str());
    // std::system returns an encoded wait status, not the exit code: on Linux, exit code 2 arrives
    // as 512 and is unpacked here. An abnormal end becomes -1, which matches no expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Cuts the text at its last summary line, which carries the wall time and so differs between
  // equal runs. Without a summary, rfind gives npos and the whole text is kept.
  static std::string WithoutSummary(const std::string& text) {
    return text.substr(0, text.rfind("{\"event\":\"summary\""));
  }

  test::TempFolder folder;
  // Refers into folder, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::filesystem::path& dir = folder.Path();
};

TEST_F(SimProgram, ReplayFileReplaysToTheSameOutput) {
  const std::string replay = (dir / "match.json").string();
  ASSERT_EQ(Run("--seed 5 --replay-out " + replay, "a.jsonl", "a.err"), 0) << Read("a.err");
  ASSERT_EQ(Run("--scenario " + replay, "b.jsonl", "b.err"), 0) << Read("b.err");
  const std::string first = Read("a.jsonl");
  EXPECT_NE(first.find("{\"event\":\"end\""), std::string::npos);
  EXPECT_EQ(WithoutSummary(Read("b.jsonl")), WithoutSummary(first));
}

TEST_F(SimProgram, MalformedScenarioIsOneErrorLineAndStatusTwo) {
  std::ofstream(dir / "bad.json") << R"({"board":[1,2,3],"preview":[1,2,3],"turns":[]})";
  // The board has 3 values where 25 are needed.
  EXPECT_EQ(Run("--scenario " + (dir / "bad.json").string(), "out", "err"), 2);
  EXPECT_EQ(Read("out"), "") << "nothing is run";
  const std::string error = Read("err");
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_NE(error.find("\"board\""), std::string::npos) << error;
}

// Input the program refuses: one bounded line on stderr naming the problem, a documented status.
struct Refused {
  const char* name;
  std::function<std::string(const std::filesystem::path& dir)> args;  // may make files in dir
  int status;
  const char* mentions;
};
void PrintTo(const Refused& r, std::ostream* out) { *out << r.name; }

// Returns a builder that writes the file only when the test calls it, since the folder does not
// exist yet when the table is made. The text is captured by value because the parameter is gone by
// then.
std::function<std::string(const std::filesystem::path&)> ScenarioHolding(std::string text) {
  return [text](const std::filesystem::path& dir) {
    std::ofstream(dir / "s.json", std::ios::binary) << text;
    return "--scenario " + (dir / "s.json").string();
  };
}

// For inputs that need no file: the folder is ignored.
std::function<std::string(const std::filesystem::path&)> Args(std::string args) {
  return [args](const std::filesystem::path&) { return args; };
}

// Left without its braces so that a case can add fields of its own and close the object itself.
const std::string kBoard = R"("board":[1,1,2,3,4,5,2,2,6,4,3,6,6,5,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1],"preview":[1,4,5])";

class RefusedInput : public SimProgram, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedInput, IsOneShortErrorLineAndItsStatus) {
  // Built before the run because this call may create the file that the arguments name.
  const std::string args = GetParam().args(dir);
  EXPECT_EQ(Run(args, "out", "err"), GetParam().status);
  // Status 2 means the input was refused before a match began. The case with status 1 fails on
  // writing its replay, so its stdout is not checked.
  if (GetParam().status == 2) {
    EXPECT_EQ(Read("out"), "") << "nothing is run";
  }
  const std::string error = Read("err");
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error.substr(0, 400);
  // The bound matters for the case with a 1 MiB value, which the message must not echo in full.
  // The failure text is cut to 400 bytes for the same reason.
  EXPECT_LE(error.size(), 400u) << error.substr(0, 400);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(error.rfind("marbleton-sim: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
  // dump() throws on a string that is not valid UTF-8, which makes it the check that bad input
  // bytes were not copied into the message.
  EXPECT_NO_THROW((void)nlohmann::json(error).dump()) << "invalid UTF-8 on stderr";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedInput,
    ::testing::Values(
        Refused{"NumberTooLargeForADouble", ScenarioHolding("{" + kBoard + R"(,"turns":[0],"multiplier":1e400})"), 2,
                "1e400"},
        Refused{"DeeplyNestedValue",
                ScenarioHolding("{" + kBoard + R"(,"turns":[0],"first":)" + std::string(100000, '[') +
                                std::string(100000, ']') + "}"),
                2, "nested"},
        Refused{"LargestUnsignedAsATiming",
                ScenarioHolding("{" + kBoard + R"(,"turns":[0],"timing":[[1,18446744073709551615]]})"), 2,
                "\"timing\"[0]"},
        Refused{"MultiplierThatIsZeroAsAFloat", ScenarioHolding("{" + kBoard + R"(,"turns":[0],"multiplier":1e-50})"),
                2, "\"multiplier\""},
        Refused{"HugeValueInvalidUtf8",
                ScenarioHolding("{" + kBoard + R"(,"turns":[0],"first":")" + std::string(1 << 20, '\xff') + "\"}"), 2,
                "ill-formed UTF-8"},
        Refused{"Fifo",
                [](const std::filesystem::path& dir) {
                  const std::string fifo = (dir / "fifo").string();
                  return ::mkfifo(fifo.c_str(), 0600) == 0 ? "--scenario " + fifo : std::string("--no-fifo");
                },
                2, "not a regular file"},
        Refused{"Device", Args("--scenario /dev/zero"), 2, "not a regular file"},
        Refused{"Folder", Args("--scenario /"), 2, "folder"},
        Refused{"Missing", Args("--scenario /nonexistent/scenario.json"), 2, "No such file"},
        Refused{"HugeFile",
                [](const std::filesystem::path& dir) {
                  std::ofstream(dir / "big.json") << "{}";
                  // Grows the two-byte file to 100 MiB, far above the 4 MiB limit that the message
                  // names.
                  std::filesystem::resize_file(dir / "big.json", 100u << 20);  // sparse: costs no disk
                  return "--scenario " + (dir / "big.json").string();
                },
                2, "larger than 4 MiB"},
        Refused{"DifficultyAboveOne", Args("--difficulty 1.5"), 2, "--difficulty"},
        Refused{"AutopilotBelowZero", Args("--autopilot -0.1"), 2, "--autopilot"},
        Refused{"UnknownOption", Args("--turbo"), 2, "--turbo"},
        Refused{"UnwritableReplayFile", Args("--matches 1 --replay-out /nonexistent/folder/m.json --format text"),
                1, "cannot write replay file"}),
    [](const ::testing::TestParamInfo<Refused>& p) { return std::string(p.param.name); });

TEST_F(SimProgram, HelpNamesEveryOption) {
  ASSERT_EQ(Run("--help", "out", "err"), 0);
  const std::string help = Read("out");
  // The list is kept by hand, so a new option has to be added here too. The last entry is not an
  // option but the help's section on exit codes.
  for (const char* option : {"--seed", "--matches", "--difficulty", "--autopilot", "--dummy", "--replay-out",
                             "--scenario", "--format", "Exit status"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace mb
