// The online match controller on its own board: a refill from the other device must fit the
// board it lands on, and is shown longer than on the device that drew it.

#include <gtest/gtest.h>

#include "board/GameHandler.h"
#include "platform/headless/Headless.h"
#include "events/GameEventHandler.h"
#include "online/MultiplayerHandler.h"
#include "scenes/OnlineScene.h"
#include "ui/UI_ChatBubbleSystem.h"

namespace mb {
namespace {

// A board whose top row is empty: one gap in every column.
std::vector<int> TopRowEmpty() {
  std::vector<int> codes = {0, 1, 2, 3, 4, 1, 2, 3, 4, 5, 2, 3, 4, 5, 6, 3, 4, 5, 6, 0};
  codes.resize(25, -1);
  return codes;
}

class OnlineBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    runner.engine().Log().Subscribe([this](LogType type, const std::string& line) {
      if (type == LogType::Warning) warnings.push_back(line);
    });
    runner.Step();
    scene.match->BuildFieldRemote(TopRowEmpty());
  }
  HeadlessRunner runner;
  OnlineScene scene = BuildOnlineScene(runner.engine());
  std::vector<std::string> warnings;
};

TEST_F(OnlineBoard, ARefillThatFitsTheGapsFillsThem) {
  scene.match->RefillField({1, 1, 1, 1, 1}, {6, 5, 4, 3, 2});
  const auto& codes = scene.board->BoardCodes();
  EXPECT_EQ(std::vector<int>(codes.begin() + 20, codes.end()), (std::vector<int>{6, 5, 4, 3, 2}));
  ASSERT_FALSE(scene.events->GameEvents.empty());
  // The device that drew it shows it for 3.5 s; this one, which did not, for 5.
  EXPECT_EQ(scene.events->GameEvents.back().EventDuration, 5.0f);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(OnlineBoard, ARefillThatDoesNotFitIsDroppedAndTheBoardStaysAsItWas) {
  const auto before = scene.board->BoardCodes();
  scene.match->RefillField({2, 1, 1, 1, 0}, {6, 5, 4, 3, 2});
  EXPECT_EQ(scene.board->BoardCodes(), before);
  EXPECT_TRUE(scene.events->GameEvents.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "MultiplayerHandler: dropped a refill that does not fit this board");
}

TEST_F(OnlineBoard, TheOpenChatPanelHoldsPressesBackFromTheBoard) {
  ASSERT_NE(scene.match->chatBubbles, nullptr);
  EXPECT_FALSE(scene.match->PressesBlocked());
  scene.match->chatBubbles->button_ChatButtons();
  EXPECT_TRUE(scene.match->PressesBlocked()) << "a press beside the open panel would select a slot";
  scene.match->chatBubbles->button_chat_send(2);
  EXPECT_FALSE(scene.match->PressesBlocked()) << "sending closes the panel";
  scene.match->chatBubbles->button_ChatButtons();
  scene.match->chatBubbles->button_ChatButtons();
  EXPECT_FALSE(scene.match->PressesBlocked()) << "closed again by its button";
}

}  // namespace
}  // namespace mb
