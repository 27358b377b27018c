// The server reads its settings from a file beside its flags: what the file says is used, a
// flag wins over it, and a file it cannot use stops it with a message that names the problem.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "RunProgram.h"
#include "TestServer.h"
#include "support/TempFolder.h"

namespace mb {
namespace testing {
namespace {

std::string WriteFile(const test::TempFolder& folder, const std::string& text) {
  const std::string path = (folder.Path() / "marbleton-server.conf").string();
  std::ofstream(path) << text;
  return path;
}

// The fields of the first line of the given event in a text log.
std::string LineOf(const std::string& log, const std::string& event) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" event=" + event + " ") != std::string::npos) return line;
  }
  return {};
}

struct UsedCase {
  const char* Name;
  const char* File;
  std::vector<std::string> Flags;
  const char* Expected;  // a field of the listening line
};

void PrintTo(const UsedCase& c, std::ostream* os) { *os << c.Name; }

class SettingsFileUsed : public ::testing::TestWithParam<UsedCase> {};

TEST_P(SettingsFileUsed, ShowsInTheListeningLine) {
  test::TempFolder folder;
  std::vector<std::string> args = {"--config", WriteFile(folder, GetParam().File), "--threads", "1"};
  args.insert(args.end(), GetParam().Flags.begin(), GetParam().Flags.end());
  TestServer server(args);
  ASSERT_TRUE(server.Running()) << server.Log();
  const std::string line = LineOf(server.Log(), "listening");
  EXPECT_NE((" " + line + " ").find(std::string(" ") + GetParam().Expected + " "), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileUsed,
    ::testing::Values(UsedCase{"FileValue", "max-ccu = 12\n", {}, "max_ccu=12"},
                      UsedCase{"FlagOverridesFile", "max-ccu = 12\n", {"--max-ccu", "13"}, "max_ccu=13"},
                      UsedCase{"CommentsAndBlankLines", "# max-ccu = 5\n\n  # indented comment\nmax-ccu=14\n", {},
                               "max_ccu=14"},
                      UsedCase{"QuotedText", "bind = \"127.0.0.1\"\nmax-ccu = 15\n", {}, "bind=127.0.0.1"}),
    [](const auto& c) { return std::string(c.param.Name); });

struct RefusedCase {
  const char* Name;
  const char* File;  // nullptr: the file does not exist
  int Status;
  const char* Message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }

class SettingsFileRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SettingsFileRefused, StopsWithAClearMessage) {
  test::TempFolder folder;
  const std::string path = GetParam().File ? WriteFile(folder, GetParam().File) : (folder.Path() / "none.conf").string();
  const test::ProgramResult run = test::RunProgram({MARBLETON_SERVER_BIN, "--config", path, "--port", "0"});
  EXPECT_EQ(run.Status, GetParam().Status) << run.Output;
  EXPECT_NE(run.Output.find(GetParam().Message), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find("event=listening"), std::string::npos) << "it must not start: " << run.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileRefused,
    ::testing::Values(
        RefusedCase{"MissingFile", nullptr, 2, "cannot read "},
        RefusedCase{"MisspeltName", "max-cuu = 3\n", 2, "has no setting named \"max-cuu\""},
        RefusedCase{"Section", "[server]\nmax-ccu = 3\n", 2, "has a section [server]; settings take no sections"},
        RefusedCase{"NotASetting", "just some words\n", 2, "has no setting named"},
        RefusedCase{"OutOfRange", "max-ccu = 0\n", 2, "--max-ccu must be in the range"},
        RefusedCase{"NotANumber", "peer-timeout-ms = soon\n", 2, "--peer-timeout-ms"},
        RefusedCase{"UnknownLogFormat", "log-format = xml\n", 2, "--log-format"},
        RefusedCase{"MetricsHostName", "metrics-address = \"localhost:9100\"\n", 2,
                    "--metrics-address: the host must be a numeric IPv4 address"},
        RefusedCase{"RepeatedSetting", "max-ccu = 16\nmax-ccu = 17\n", 2, "--max-ccu takes one value; it was given 2"},
        RefusedCase{"SettingsFileInsideItself", "config = other.conf\n", 2, "config"}),
    [](const auto& c) { return std::string(c.param.Name); });

// The example file shipped for operators names every option of --help, with its default.
TEST(ExampleSettingsFile, ListsEverySettingWithItsDefault) {
  const test::ProgramResult help = test::RunProgram({MARBLETON_SERVER_BIN, "--help"});
  ASSERT_EQ(help.Status, 0) << help.Output;
  std::ifstream in(MARBLETON_EXAMPLE_SETTINGS);
  std::stringstream text;
  text << in.rdbuf();
  // "# name = value" lines, the value without its quotes.
  std::map<std::string, std::string> listed;
  const std::regex setting(R"re(^# ([a-z-]+) = "?([^"]*)"?$)re");
  std::istringstream lines(text.str());
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, setting)) listed[m[1]] = m[2];
  }
  // "  --name TYPE=default" in the help; an option without a default defaults to empty.
  const std::regex option(R"(^  --([a-z-]+)(.*?)(?:=(\S+))?(?:  |$))");
  std::istringstream helpLines(help.Output);
  int options = 0;
  for (std::string line; std::getline(helpLines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, option)) continue;
    const std::string name = m[1];
    if (name == "config" || name == "version") continue;  // neither is a setting
    ++options;
    ASSERT_TRUE(listed.count(name)) << "the example file does not list " << name;
    // The thread count's default is this machine's core count.
    if (name != "threads") {
      EXPECT_EQ(listed[name], m[3].str()) << name;
    }
  }
  EXPECT_GE(options, 20);
  EXPECT_EQ(listed.size(), static_cast<std::size_t>(options)) << "the example file lists a setting --help does not";
}

// The example file as shipped, every setting switched on at its default, starts a server.
TEST(ExampleSettingsFile, EveryDefaultSwitchedOnStartsTheServer) {
  std::ifstream in(MARBLETON_EXAMPLE_SETTINGS);
  std::stringstream text;
  std::istringstream lines([&] {
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }());
  const std::regex setting(R"(^# ([a-z-]+ = .*)$)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    text << (std::regex_match(line, m, setting) ? m[1].str() : line) << '\n';
  }
  test::TempFolder folder;
  TestServer server({"--config", WriteFile(folder, text.str())});
  ASSERT_TRUE(server.Running()) << server.Log();
  EXPECT_NE(LineOf(server.Log(), "listening").find("max_ccu=1000"), std::string::npos) << server.Log();
}

}  // namespace
}  // namespace testing
}  // namespace mb
