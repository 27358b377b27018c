// The golden matches: recorded simulator matches that every rules change must leave exactly as
// they were. Each one is replayed from its file, and played again from its seed with the
// computer players deciding, and both reports must equal the recorded one byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/SimMatch.h"

namespace mb {
namespace {

struct GoldenCase {
  std::string name;
  std::uint64_t seed = 0;
  bool dummy = false;
  float difficulty = 0.5f;
  float autopilot = 0.5f;
};

// CTest lists a case by its name, not by its bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

std::string ReadGolden(const std::string& file) {
  std::ifstream in(std::string(MARBLETON_GOLDEN_DIR) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<GoldenCase> LoadCases() {
  std::vector<GoldenCase> cases;
  std::istringstream manifest(ReadGolden("cases.jsonl"));
  for (std::string line; std::getline(manifest, line);) {
    const auto entry = nlohmann::json::parse(line);
    cases.push_back({entry["name"], entry["seed"], entry["dummy"], entry["difficulty"], entry["autopilot"]});
  }
  return cases;
}

std::string Report(const SimSettings& settings) {
  std::string report;
  RunSimMatch(settings, [&](const nlohmann::json& line) { report += line.dump() + "\n"; });
  return report;
}

// Where two reports part, so that a failure names the first line that changed.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::istringstream a(got);
  std::istringstream b(want);
  std::string la;
  std::string lb;
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) {
      return "reports equal";
    }
    if (la != lb || moreA != moreB) {
      return "line " + std::to_string(n) + "\n  now:      " + (moreA ? la : "(end)") + "\n  recorded: " + (moreB ? lb : "(end)");
    }
  }
}

class GoldenMatch : public ::testing::TestWithParam<GoldenCase> {
 protected:
  const std::string recorded = ReadGolden(GetParam().name + ".jsonl");
};

TEST_P(GoldenMatch, ReplaysByteForByte) {
  ASSERT_FALSE(recorded.empty()) << "no recorded report for " << GetParam().name;
  auto parsed = ParseScenario(ReadGolden(GetParam().name + ".json"));
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed)) << std::get<ScenarioError>(parsed).message;
  SimSettings settings;
  settings.scenario = &std::get<Scenario>(parsed);
  const std::string now = Report(settings);
  EXPECT_TRUE(now == recorded) << FirstDifference(now, recorded);
}

TEST_P(GoldenMatch, PlaysTheSameFromItsSeed) {
  ASSERT_FALSE(recorded.empty()) << "no recorded report for " << GetParam().name;
  SimSettings settings;
  settings.seed = GetParam().seed;
  settings.dummy = GetParam().dummy;
  settings.difficulty = GetParam().difficulty;
  settings.autopilot = GetParam().autopilot;
  const std::string now = Report(settings);
  EXPECT_TRUE(now == recorded) << FirstDifference(now, recorded);
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenMatch, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& c) { return c.param.name; });

// `marbleton-sim --matches 50 --seed 7`, less its summary line (which carries the wall time).
TEST(GoldenRun, FiftyMatchesOfSeedSevenAsRecorded) {
  const std::string recorded = ReadGolden("Run_Seed7_50Matches.jsonl");
  ASSERT_FALSE(recorded.empty());
  std::string now;
  for (int m = 0; m < 50; ++m) {
    SimSettings settings;
    settings.seed = 7;
    settings.match = m;
    now += Report(settings);
  }
  EXPECT_TRUE(now == recorded) << FirstDifference(now, recorded);
}

}  // namespace
}  // namespace mb
