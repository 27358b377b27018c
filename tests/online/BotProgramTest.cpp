// marbleton-bot as an operator runs it: two processes pair through the real server by the
// printed code, and every way of ending has its own status and one clear message.

#include <gtest/gtest.h>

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
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Log(); }

  std::string Address() const { return "127.0.0.1:" + std::to_string(server.Port()); }

  // Starts a host and a joiner with the host's printed code.
  void StartPair(int matches) {
    host.emplace(std::vector<std::string>{"--server", Address(), "--host", "--matches", std::to_string(matches),
                                          "--name", "JohnDoe", "--seed", "11"});
    const auto line = host->WaitForLine("\"code\"", seconds(10));
    ASSERT_TRUE(line) << host->Errors();
    const auto code = nlohmann::json::parse(*line)["code"].get<std::string>();
    joiner.emplace(std::vector<std::string>{"--server", Address(), "--join", code, "--matches",
                                            std::to_string(matches), "--name", "JohnDoe", "--seed", "12"});
  }

  ServerProcess server{MARBLETON_SERVER_BIN, {"--peer-timeout-ms", "1000"}, "info"};
  std::optional<BotProcess> host;
  std::optional<BotProcess> joiner;
};

int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

TEST_F(BotProgram, HostAndJoinerPlayTheirMatchesAndBothExitCleanly) {
  StartPair(2);
  EXPECT_EQ(joiner->Wait(seconds(30)), 0) << joiner->Errors();
  EXPECT_EQ(host->Wait(seconds(30)), 0) << host->Errors();
  EXPECT_EQ(Count(host->Lines(), "\"event\":\"handshake\""), 2);
  EXPECT_EQ(Count(joiner->Lines(), "\"event\":\"handshake\""), 2);
  // Same stored name on both sides: the joiner plays under a distinct one.
  EXPECT_EQ(Count(host->Lines(), "\"opponent\":\"JohnDoe 2\""), 2);
  EXPECT_EQ(Count(joiner->Lines(), "\"opponent\":\"JohnDoe\""), 2);
  EXPECT_NE(host->Lines().back().find("\"event\":\"summary\""), std::string::npos);
}

TEST_F(BotProgram, AKilledOpponentEndsTheOtherWithOpponentLeft) {
  StartPair(100000);
  ASSERT_TRUE(host->WaitForLine("\"handshake\"", seconds(10))) << host->Errors();
  joiner->Kill();
  EXPECT_EQ(host->Wait(seconds(15)), 4);
  EXPECT_NE(host->Errors().find("the opponent left after"), std::string::npos) << host->Errors();
}

TEST_F(BotProgram, AStoppedServerEndsBothWithLostConnection) {
  StartPair(100000);
  ASSERT_TRUE(joiner->WaitForLine("\"handshake\"", seconds(10))) << joiner->Errors();
  server.Stop();
  EXPECT_EQ(host->Wait(seconds(15)), 5);
  EXPECT_EQ(joiner->Wait(seconds(15)), 5);
  EXPECT_NE(host->Errors().find("lost the connection to the server"), std::string::npos) << host->Errors();
}

TEST_F(BotProgram, ACodeThatNamesNoRoomEndsWithItsOwnStatus) {
  BotProcess bot({"--server", Address(), "--join", "12"});
  EXPECT_EQ(bot.Wait(seconds(15)), 3);
  EXPECT_NE(bot.Errors().find("no room has the code 12"), std::string::npos) << bot.Errors();
}

TEST_F(BotProgram, AnUnreachableServerEndsWithItsOwnStatus) {
  const std::string address = Address();
  server.Stop();
  BotProcess bot({"--server", address, "--host"});
  EXPECT_EQ(bot.Wait(seconds(30)), 2);
  EXPECT_NE(bot.Errors().find("cannot reach the server at " + address), std::string::npos) << bot.Errors();
}

TEST_F(BotProgram, ABadServerAddressIsAUsageError) {
  BotProcess bot({"--server", "localhost", "--host"});
  EXPECT_EQ(bot.Wait(seconds(5)), 1);
  EXPECT_NE(bot.Errors().find("--server wants HOST:PORT"), std::string::npos) << bot.Errors();
}

TEST_F(BotProgram, PairsInOneProcessAllComplete) {
  BotProcess bot({"--server", Address(), "--pairs", "20", "--matches", "2"});
  EXPECT_EQ(bot.Wait(seconds(60)), 0) << bot.Errors();
  EXPECT_EQ(Count(bot.Lines(), "\"event\":\"handshake\""), 80);
  EXPECT_EQ(Count(bot.Lines(), "\"completed\":40"), 1);
}

}  // namespace
}  // namespace testing
}  // namespace mb
