// Quick-chat in the single-player scene: the local bubble's cooldown, the opponent's bubble
// hidden by its first scheduled hide, numbers outside the table, and the computer's replies.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/UI.h"
#include "platform/headless/Headless.h"
#include "scenes/InGameScreen.h"
#include "scenes/SinglePlayerScene.h"
#include "ui/UI_ChatBubbleSystem.h"

namespace mb {
namespace {

// Exercises quick-chat by sending and receiving message numbers in a headless single-player scene
// and letting simulated time pass. ChatScene builds the scene and steps it once, so the chat is
// running before a test touches it. A sent number shows the local bubble, locks the button and may
// schedule a reply from the computer; a received number shows the opponent's bubble. Chance is
// tested over many seeds, each with a fresh scene, and the fixed seeds make the draws repeatable.
struct ChatScene {
  explicit ChatScene(std::uint64_t seed = 1) : runner(seed), scene(BuildSinglePlayerScene(runner.engine())) {
    runner.Step();
    chat = scene.chat;
  }
  bool Shown(GameObject* object) const { return object && object->ActiveInHierarchy(); }
  float Now() { return runner.engine().Time().time; }

  // Must stay ahead of scene: members are initialised in declaration order, and the scene is built
  // from this runner's engine.
  HeadlessRunner runner;
  SinglePlayerScene scene;
  SP_UI_ChatBubbleSystem* chat = nullptr;
};

TEST(QuickChat, SendingShowsTheBubbleClosesThePanelAndLocksTheButtonForThreeSeconds) {
  ChatScene s;
  s.chat->button_ChatButtons();
  EXPECT_TRUE(s.chat->ChatMessageDialogOpen);
  EXPECT_TRUE(s.Shown(s.chat->ui_chatbubbleButtons));
  const float sent = s.Now();
  s.chat->button_chat_send(4);
  EXPECT_EQ(s.chat->ui_chat_bubble_local_text->text, "Good game!");
  EXPECT_TRUE(s.Shown(s.chat->ui_chat_bubble_local));
  EXPECT_FALSE(s.Shown(s.chat->ui_chatbubbleButtons));
  EXPECT_FALSE(s.chat->ChatMessageDialogOpen);
  EXPECT_FALSE(s.chat->button_chat->interactable);
  // Sent during the lock. Had it been accepted, the text would no longer be that of message 4.
  s.chat->button_chat_send(7);
  EXPECT_EQ(s.chat->ui_chat_bubble_local_text->text, "Good game!") << "no second bubble while one shows";
  s.runner.RunUntil([&] { return s.chat->button_chat->interactable; }, 600);
  // The wait ends on a whole frame, so two frames at 60 a second are allowed.
  EXPECT_NEAR(s.Now() - sent, 3.0f, 1.0f / 30.0f);
  EXPECT_FALSE(s.Shown(s.chat->ui_chat_bubble_local));
}

TEST(QuickChat, ASecondMessageReplacesTheTextAndTheFirstHideStillHolds) {
  ChatScene s;
  s.chat->bubble_received(0);
  s.runner.RunFor(2.0f);
  s.chat->bubble_received(11);
  EXPECT_EQ(s.chat->ui_chat_bubble_remote_text->text, "Hahaha!");
  // The first message schedules its hide for second 3. The second arrives at second 2, and at 3.1
  // the bubble is gone; a restarted count would have kept it until 5.
  s.runner.RunFor(1.1f);
  EXPECT_FALSE(s.Shown(s.chat->ui_chat_bubble_remote)) << "hidden three seconds after the first";
}

class OutOfTable : public ::testing::TestWithParam<int> {};

TEST_P(OutOfTable, IsLoggedAndShowsNothing) {
  ChatScene s;
  std::vector<std::string> warnings;
  // Subscribed after the scene is up, so the one warning counted below comes from the call under
  // test.
  s.runner.engine().Log().Subscribe([&](LogType type, const std::string& line) {
    if (type == LogType::Warning) warnings.push_back(line);
  });
  s.chat->bubble_received(GetParam());
  EXPECT_FALSE(s.Shown(s.chat->ui_chat_bubble_remote));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(std::to_string(GetParam())), std::string::npos);
}

// -1 and 12 lie just outside the table's 0 to 11. The last value is the smallest int, written as a
// subtraction because 2147483648 does not fit an int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(Numbers, OutOfTable, ::testing::Values(-1, 12, 1000000, -2147483647 - 1));

TEST(QuickChat, GetRandomIntWeighsTheEndsHalf) {
  ChatScene s;
  std::map<int, int> counts;
  const int draws = 40000;
  for (int i = 0; i < draws; ++i) {
    ++counts[s.chat->GetRandomInt(0, 2)];
  }
  // Asserted before the map is indexed, since reading a missing key would add it and hide the gap.
  ASSERT_EQ(counts.size(), 3u);
  // These are the shares that rounding an even draw from 0 to 2 gives: 0 gets the stretch up to
  // 0.5, 1 the twice as long one up to 1.5, and 2 the rest.
  EXPECT_NEAR(counts[0] / double(draws), 0.25, 0.02);
  EXPECT_NEAR(counts[1] / double(draws), 0.5, 0.02);
  EXPECT_NEAR(counts[2] / double(draws), 0.25, 0.02);
}

struct ReplyCase {
  int message;
  int r;
  int reply;
};

TEST(QuickChat, TheReplyTable) {
  // Message 0 has the replies 0, 3 and 10 for r from 0 to 2, and r = 3 falls outside and gives -1,
  // which means no reply.
  const ReplyCase cases[] = {{0, 0, 0}, {0, 1, 3}, {0, 2, 10}, {1, 3, 5}, {2, 0, 9}, {2, 3, 2}, {3, 1, 5},
                             {4, 0, 4}, {6, 1, 0}, {11, 4, 9}, {11, 0, 2}, {5, 0, -1}, {7, 0, -1}, {8, 0, -1},
                             {9, 0, -1}, {10, 0, -1}, {0, 3, -1}};
  for (const ReplyCase& c : cases) {
    EXPECT_EQ(SP_UI_ChatBubbleSystem::Reply(c.message, c.r), c.reply) << c.message << " / " << c.r;
  }
  // The range is the highest usable r, not a count: message 11 still has a reply at r = 4.
  EXPECT_EQ(SP_UI_ChatBubbleSystem::ReplyRange(11), 4);
  EXPECT_EQ(SP_UI_ChatBubbleSystem::ReplyRange(7), -1);
}

// Over many sends, replies come 2 to 5 s after the message that scheduled them, about one in
// four, and never more than four per scene.
TEST(QuickChat, TheComputerAnswersAboutOneInFourWithinTwoToFiveSecondsAtMostFourTimes) {
  int scheduled = 0;
  int sends = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    ChatScene s(seed);
    for (int round = 0; round < 6; ++round) {
      const float sent = s.Now();
      s.chat->button_chat_send(0);
      ++sends;
      // The flag is set within the send, so it tells at once whether this message drew a reply.
      if (!s.chat->ResponseChatMessage) {
        // Just over the three-second lock, so that the next round's send is accepted.
        s.runner.RunFor(3.1f);
        continue;
      }
      ++scheduled;
      EXPECT_GE(s.chat->ResponseTime - sent, 2.0f);
      EXPECT_LE(s.chat->ResponseTime - sent, 5.0f);
      // Read before the reply falls due, because delivery may raise the count; only replies within
      // the limit are expected to show a bubble.
      const int before = s.chat->AnswerCount;
      s.runner.RunUntil([&] { return !s.chat->ResponseChatMessage; }, 60 * 6);
      if (before <= s.chat->MaxAnswers) {
        EXPECT_TRUE(s.Shown(s.chat->ui_chat_bubble_remote));
        const std::string& text = s.chat->ui_chat_bubble_remote_text->text;
        EXPECT_TRUE(text == "Good luck!" || text == "Thanks!" || text == "Okay") << text;
      }
      s.runner.RunFor(3.1f);
    }
    EXPECT_LE(s.chat->AnswerCount, 4);
  }
  // 60 seeds with 6 sends make 360, so about 90 scheduled replies are expected and 62 to 118 pass.
  EXPECT_NEAR(scheduled / double(sends), 0.25, 0.08);
}

TEST(QuickChat, ByeMayScheduleASilentReplyThatStillCounts) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    ChatScene s(seed);
    s.chat->button_chat_send(7);
    // Most seeds may schedule nothing; the first one that does decides the test, and the loop runs
    // out only if none did.
    if (!s.chat->ResponseChatMessage) continue;
    // Past the longest delay of 5 seconds. Message 7 has no entry in the reply table, so the due
    // reply shows nothing but still uses up one answer.
    s.runner.RunFor(5.1f);
    EXPECT_EQ(s.chat->AnswerCount, 1);
    EXPECT_FALSE(s.Shown(s.chat->ui_chat_bubble_remote));
    return;
  }
  FAIL() << "no seed scheduled a reply";
}

}  // namespace
}  // namespace mb
