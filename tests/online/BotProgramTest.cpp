// marbleton-bot as an operator runs it: two processes pair through the real server by the
// printed code, and every way of ending has its own status and one clear message.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "BotProcess.h"
#include "ServerProcess.h"

namespace mb {
namespace testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A short peer timeout, so a killed or stopped peer is noticed quickly.
class BotProgram : public ::testing::Test {
 protected:
  // A failed assertion here makes gtest skip the test body, so no test starts bots against a
  // server that never came up. The log is printed as the reason.
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Log(); }

  std::string Address() const { return "127.0.0.1:" + std::to_string(server.Port()); }

  // Starts a host and a joiner with the host's printed code.
  void StartPair(int matches) {
    // Only the seeds, 11 and 12, and the way into the room differ between the two bots. Both use
    // the same name, so the pairing cannot depend on names being distinct.
    host.emplace(std::vector<std::string>{"--server", Address(), "--host", "--matches", std::to_string(matches),
                                          "--name", "JohnDoe", "--seed", "11", "--peer-timeout-ms", "2000"});
    // The quotes are part of the search text, so it matches the JSON key. The joiner cannot start
    // before this line, because the code is one of its arguments.
    const auto line = host->WaitForLine("\"code\"", seconds(10));
    ASSERT_TRUE(line) << host->Errors();
    const auto code = nlohmann::json::parse(*line)["code"].get<std::string>();
    joiner.emplace(std::vector<std::string>{"--server", Address(), "--join", code, "--matches",
                                            std::to_string(matches), "--name", "JohnDoe", "--seed", "12", "--peer-timeout-ms", "2000"});
  }

  // Declared before the bots, so it starts before them and is destroyed after them. Its one-second
  // limits and the bots' 2000 ms are well below the 15 s that the tests of a lost peer wait.
  ServerProcess server{MARBLETON_SERVER_BIN, {"--peer-timeout-ms", "1000", "--resume-grace-ms", "1000"}, "info"};
  // Empty until StartPair runs; the tests that start a single bot of their own leave both unused.
  std::optional<BotProcess> host;
  std::optional<BotProcess> joiner;
};

// Counts lines, not occurrences: a line that holds the text twice adds one.
int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

TEST_F(BotProgram, HostAndJoinerPlayTheirMatchesOnTheSameBoardsAndBothExitCleanly) {
  StartPair(2);
  EXPECT_EQ(joiner->Wait(seconds(120)), 0) << joiner->Errors();
  EXPECT_EQ(host->Wait(seconds(120)), 0) << host->Errors();
  // Read only after both exits, when the matches are over. BotEvents parses each line, so a line
  // of output that is not JSON throws and fails the test.
  const auto hostSettled = BotEvents(host->Lines(), "settled");
  const auto joinSettled = BotEvents(joiner->Lines(), "settled");
  // The loop indexes both lists by the host's count, so the sizes must agree first. The check for
  // emptiness keeps two bots that settled nothing from passing.
  ASSERT_EQ(hostSettled.size(), joinSettled.size());
  ASSERT_FALSE(hostSettled.empty());
  for (std::size_t i = 0; i < hostSettled.size(); ++i) {
    SCOPED_TRACE("settled turn " + std::to_string(i));
    EXPECT_EQ(hostSettled[i]["board"], joinSettled[i]["board"]);
    // Each bot reports from its own side, so the host's "local" has to equal the joiner's
    // "opponent" and the other way round.
    EXPECT_EQ(hostSettled[i]["local"], joinSettled[i]["opponent"]);
    EXPECT_EQ(hostSettled[i]["opponent"], joinSettled[i]["local"]);
  }
  const auto hostEnds = BotEvents(host->Lines(), "end");
  const auto joinEnds = BotEvents(joiner->Lines(), "end");
  ASSERT_EQ(hostEnds.size(), 2u);
  ASSERT_EQ(joinEnds.size(), 2u);
  for (std::size_t m = 0; m < 2; ++m) {
    // The winner is also told from the reporter's side: for one match the two values must differ,
    // and equal ones would mean that both claim the win or both the loss.
    EXPECT_NE(hostEnds[m]["winner"], joinEnds[m]["winner"]);
    EXPECT_EQ(hostEnds[m]["local"], joinEnds[m]["opponent"]);
  }
  // The rematch starts on a fresh board: its first turn is turn 1 of match 1.
  const auto turns = BotEvents(host->Lines(), "turn");
  // Two matches give two lines with turn 1; a count that ran on through the rematch would give
  // one.
  EXPECT_EQ(std::count_if(turns.begin(), turns.end(), [](const auto& t) { return t["turn"] == 1; }), 2);
  const auto summary = BotEvents(host->Lines(), "summary");
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0]["matches"], 2);
}

TEST_F(BotProgram, AKilledOpponentEndsTheOtherWithOpponentLeft) {
  // With 100000 matches the pair cannot finish by itself before the kill, so status 0 is out of
  // reach.
  StartPair(100000);
  // A push shows that a match is under way, so the kill hits a running game and not the pairing.
  ASSERT_TRUE(host->WaitForLine("\"push\"", seconds(30))) << host->Errors();
  joiner->Kill();
  // Each ending has its own status in these tests: 0 completed, 1 server unreachable, 2 usage
  // error, 3 no such room, 4 opponent left, 5 connection lost.
  EXPECT_EQ(host->Wait(seconds(15)), 4);
  EXPECT_NE(host->Errors().find("the opponent left after"), std::string::npos) << host->Errors();
}

TEST_F(BotProgram, AStoppedServerEndsBothWithLostConnection) {
  StartPair(100000);
  ASSERT_TRUE(joiner->WaitForLine("\"push\"", seconds(30))) << joiner->Errors();
  server.Stop();
  // Both must report 5 and not 4: a bot whose server stops may not take it for the opponent
  // leaving.
  EXPECT_EQ(host->Wait(seconds(15)), 5);
  EXPECT_EQ(joiner->Wait(seconds(15)), 5);
  EXPECT_NE(host->Errors().find("lost the connection to the server"), std::string::npos) << host->Errors();
}

TEST_F(BotProgram, ACodeThatNamesNoRoomEndsWithItsOwnStatus) {
  // Each test has a freshly started server and this one opens no room, so any code would do here.
  BotProcess bot({"--server", Address(), "--join", "12"});
  EXPECT_EQ(bot.Wait(seconds(15)), 3);
  EXPECT_NE(bot.Errors().find("no room has the code 12"), std::string::npos) << bot.Errors();
}

TEST_F(BotProgram, AnUnreachableServerEndsWithItsOwnStatus) {
  // Taken while the server still runs; the bot is then sent to the port that was just given up,
  // and its message must repeat this same address.
  const std::string address = Address();
  server.Stop();
  BotProcess bot({"--server", address, "--host"});
  EXPECT_EQ(bot.Wait(seconds(30)), 1);
  EXPECT_NE(bot.Errors().find("cannot reach the server at " + address), std::string::npos) << bot.Errors();
}

TEST_F(BotProgram, ABadServerAddressIsAUsageError) {
  // An address without a port is refused as an argument, with status 2, and must not be mistaken
  // for the unreachable server's 1.
  BotProcess bot({"--server", "localhost", "--host"});
  EXPECT_EQ(bot.Wait(seconds(5)), 2);
  EXPECT_NE(bot.Errors().find("--server wants HOST:PORT"), std::string::npos) << bot.Errors();
}

TEST_F(BotProgram, PairsInOneProcessAllComplete) {
  BotProcess bot({"--server", Address(), "--pairs", "4"});
  EXPECT_EQ(bot.Wait(seconds(180)), 0) << bot.Errors();
  // Four pairs are eight players, and one match each gives eight "end" lines. The search text has
  // no blank after the colon, so it relies on compact JSON.
  EXPECT_EQ(Count(bot.Lines(), "\"event\":\"end\""), 8);
  const auto summary = BotEvents(bot.Lines(), "summary");
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0]["completed"], 8);
  EXPECT_EQ(summary[0]["boards_disagreeing"], 0);
  // Without this, zero disagreeing boards would also hold if none had been compared.
  EXPECT_GT(summary[0]["boards_compared"].get<int>(), 0);
}

}  // namespace
}  // namespace testing
}  // namespace mb
