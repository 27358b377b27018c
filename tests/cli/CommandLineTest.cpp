// Every program answers --version, refuses a bad command line with status 2 and one readable
// line, and names a server as --server HOST:PORT.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunProgram.h"

namespace mb {
namespace {

struct Case {
  const char* Name;
  const char* Program;  // path of the program
  std::vector<std::string> Args;
  int Status;
  const char* FirstLine;  // the start of the first line it writes
  const char* Mentions;   // also in that line
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, EndsWithItsStatusAndFirstLine) {
  const Case& c = GetParam();
  std::vector<std::string> args = {c.Program};
  args.insert(args.end(), c.Args.begin(), c.Args.end());
  // No display is needed to read a command line; the game must not open a window for it.
  const test::ProgramResult run = test::RunProgram(args, {"SDL_VIDEODRIVER=dummy", "DISPLAY="});
  EXPECT_EQ(run.Status, c.Status) << run.Output;
  const std::string line = FirstLine(run.Output);
  EXPECT_EQ(line.rfind(c.FirstLine, 0), 0u) << line;
  EXPECT_NE(line.find(c.Mentions), std::string::npos) << line;
  if (c.Status == 2) {
    EXPECT_EQ(run.Output.find('\n'), run.Output.size() - 1) << "one line: " << run.Output;
    // CLI11's own words for its internals, which a person cannot act on.
    for (const char* internal : {"At Most", "At least", "++", "Run with --help", "Could not convert"}) {
      EXPECT_EQ(line.find(internal), std::string::npos) << line;
    }
  }
}

// For every program: its version, an unknown flag, a value outside the range its help states,
// and a server address that is not HOST:PORT.
#define MARBLETON_PROGRAM_CASES(Id, Bin, Program, BadValue, Option)                                                 \
  Case{Id "Version", Bin, {"--version"}, 0, Program " " MARBLETON_VERSION, Program},                                 \
      Case{Id "UnknownFlag", Bin, {"--no-such-flag"}, 2, Program ": ", "--no-such-flag"},                            \
      Case{Id "ValueOutOfRange", Bin, BadValue, 2, Program ": ", Option},                                            \
      Case{Id "ServerWithoutPort", Bin, {"--server", "localhost"}, 2, Program ": ", "--server"}

const Case kCases[] = {
    MARBLETON_PROGRAM_CASES("Bot", MARBLETON_BOT_BIN, "marbleton-bot", (std::vector<std::string>{"--autopilot", "5"}),
                            "--autopilot"),
    MARBLETON_PROGRAM_CASES("Loadgen", MARBLETON_LOADGEN_BIN, "marbleton-loadgen",
                            (std::vector<std::string>{"--clients", "1"}), "--clients"),
    Case{"SimVersion", MARBLETON_SIM_BIN, {"--version"}, 0, "marbleton-sim " MARBLETON_VERSION, "marbleton-sim"},
    Case{"SimUnknownFlag", MARBLETON_SIM_BIN, {"--no-such-flag"}, 2, "marbleton-sim: ", "--no-such-flag"},
    Case{"SimValueOutOfRange", MARBLETON_SIM_BIN, {"--difficulty", "2"}, 2, "marbleton-sim: ", "--difficulty"},
    Case{"SimMissingValue", MARBLETON_SIM_BIN, {"--seed"}, 2, "marbleton-sim: ", "--seed needs a value"},
    // Words are quoted as typed: the tidying of CLI11's six-decimal bounds leaves an address alone.
    Case{"SimStrayArgumentAsTyped", MARBLETON_SIM_BIN, {"10.10.0.100"}, 2, "marbleton-sim: ", "10.10.0.100"},
    Case{"SimFloatRange", MARBLETON_SIM_BIN, {"--autopilot", "1.50"}, 2, "marbleton-sim: ",
         "--autopilot must be in the range 0 to 1, not 1.50"},
    Case{"ServerVersion", MARBLETON_SERVER_BIN, {"--version"}, 0, "marbleton-server " MARBLETON_VERSION,
         "marbleton-server"},
    Case{"ServerUnknownFlag", MARBLETON_SERVER_BIN, {"--no-such-flag"}, 2, "marbleton-server: ", "--no-such-flag"},
    Case{"ServerValueOutOfRange", MARBLETON_SERVER_BIN, {"--threads", "0"}, 2, "marbleton-server: ", "--threads"},
    Case{"ServerRepeatedValue", MARBLETON_SERVER_BIN, {"--port", "1", "--port", "2"}, 2, "marbleton-server: ",
         "--port takes one value"},
    Case{"ServerRedisWithoutPort", MARBLETON_SERVER_BIN, {"--redis", "localhost"}, 2, "marbleton-server: ", "--redis"},
#ifdef MARBLETON_GAME_BIN
    MARBLETON_PROGRAM_CASES("Game", MARBLETON_GAME_BIN, "marbleton", (std::vector<std::string>{"--autopilot", "5"}),
                            "--autopilot"),
    Case{"GameSceneOutOfRange", MARBLETON_GAME_BIN, {"--scene", "9"}, 2, "marbleton: ", "--scene"},
    Case{"GameBadWindowSize", MARBLETON_GAME_BIN, {"--windowed", "big"}, 2, "marbleton: ", "--windowed"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Programs, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace mb
