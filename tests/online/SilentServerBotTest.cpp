// The bot's device against rogue servers on 127.0.0.1 that fall silent at one step: it gives
// up at its deadline, back at the main menu, with the no-answer outcome and a message naming
// what never came.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../net/RoguePeer.h"
#include "BotDevice.h"
#include "common/SceneCatalogue.h"
#include "engine/Engine.h"

namespace mb {
namespace testing {
namespace {

// One step at which the server falls silent: the rogue is built from `at`, the bot's final message
// must contain `missed`, and `name` only labels the case in test names and output.
struct BotSilentCase {
  const char* name;
  SilentAt at;
  const char* missed;
};
void PrintTo(const BotSilentCase& c, std::ostream* out) { *out << c.name; }

class SilentServerBot : public ::testing::TestWithParam<BotSilentCase> {};

TEST_P(SilentServerBot, GivesUpWithTheNoReplyOutcomeAtTheMenu) {
  RoguePeer rogue(ServerSilentAt(GetParam().at));
  ASSERT_TRUE(rogue.Running());
  BotSettings s;
  s.port = rogue.Port();
  s.joinCode = "512";
  s.replyTimeoutMs = 300;
  BotDevice bot(s, {});
  // Ten seconds is far beyond the 300 ms reply timeout, so a bot that never gives up ends the loop
  // and fails the assertion below instead of hanging the run.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Server and bot share this thread, so each pass must service both; without Service() the rogue
  // would answer nothing, and every case would stall at the first step.
  while (!bot.Finished() && std::chrono::steady_clock::now() < guard) {
    rogue.Service();
    bot.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(bot.Finished()) << "the bot waited past its deadline";
  EXPECT_EQ(bot.Outcome(), BotOutcome::NoReply) << bot.Message();
  // Pins the number as well as the enumerator, since reordering BotOutcome would silently change
  // the exit status.
  EXPECT_EQ(static_cast<int>(bot.Outcome()), 8) << "the exit status --help names";
  EXPECT_NE(bot.Message().find("did not answer in time"), std::string::npos) << bot.Message();
  EXPECT_NE(bot.Message().find(GetParam().missed), std::string::npos) << bot.Message();
  bot.Runner().Step();
  EXPECT_EQ(bot.engine().Scenes().ActiveSceneIndex(), kMainMenuScene);
}

// The name becomes the test's suffix, as in
// Steps/SilentServerBot.GivesUpWithTheNoReplyOutcomeAtTheMenu/NoWelcome, so it must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Steps, SilentServerBot,
    ::testing::Values(BotSilentCase{"NoWelcome", SilentAt::Hello, "no Welcome"},
                      BotSilentCase{"NoLobby", SilentAt::JoinLobby, "no LobbyJoined"},
                      BotSilentCase{"NoAnswerToTheJoin", SilentAt::JoinRoom, "no answer to JoinRoom"},
                      BotSilentCase{"PairedButNothingRelayed", SilentAt::FirstCall, "no call from the other player"}),
    [](const ::testing::TestParamInfo<BotSilentCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace testing
}  // namespace mb
