// The room list page of the whole menu program against a server that floods the lobby with
// rooms: the client and its page keep no more than kMaxListedRooms of them, the page makes
// objects only for the rows on screen, does a frame's work that does not grow with the list,
// and still follows what becomes of the listed rooms, the last of them too. And the entries'
// Copy buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "net/RoomClient.h"
#include "online/NetworkManager.h"
#include "online/RoomFlood.h"
#include "online/ui_invites_list_system.h"
#include "profile/GameStatistics.h"
#include "ui/MenuFlowSupport.h"

namespace mb {
namespace {

namespace n = menu_names;

// One menu program whose room server sends `rooms` rooms, at the room list page.
class FloodedPage {
 public:
  explicit FloodedPage(std::size_t rooms) : program(7, folder.Path()) {
    auto transport = std::make_unique<testing::RoomFlood>(rooms);
    flood = transport.get();
    client = std::make_shared<RoomClient>(std::move(transport), "127.0.0.1", 7777);
    LendMultiplayerClient(program.engine(), client);
    program.engine().Log().SetStandardErrorSink(false);
    program.store.SetString(kPlayerNameKey, "Ann");
    program.Start();
  }

  // Play, With a friend, Friends' rooms; false if a button never becomes usable.
  bool OpenPage() {
    for (const char* name : {n::kPlay, n::kWithFriend, n::kRoomList}) {
      if (!program.runner.RunUntil([&] { return Usable(name); }, 600)) return false;
      program.Press(name);
    }
    return List().ListedCount() > 0;
  }

  bool Usable(const char* name) {
    GameObject* object = program.Shown(name);
    UIButton* button = object ? object->GetComponent<UIButton>() : nullptr;
    return button && button->interactable;
  }

  ui_invites_list_system& List() { return *program.Find<ui_invites_list_system>(); }
  std::size_t RowObjects() { return List().ui_transform->transform.Children().size(); }
  std::string Hint() { return program.Shown("RoomListHint")->GetComponent<UIText>()->text; }
  std::string RowText(std::size_t row) { return List().listinvites.at(row)->buttontext->text; }

  test::TempFolder folder;
  test::MenuProgram program;
  testing::RoomFlood* flood = nullptr;
  std::shared_ptr<RoomClient> client;
};

struct FloodCase {
  const char* name;
  std::size_t sent;
};
void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.sent << " rooms"; }

class RoomListFlood : public ::testing::TestWithParam<FloodCase> {};

TEST_P(RoomListFlood, ThePageHoldsAtMostTheCapAndMakesOnlyTheRowsOnScreen) {
  const std::size_t sent = GetParam().sent;
  FloodedPage page(sent);
  ASSERT_TRUE(page.OpenPage());
  const std::size_t listed = std::min(sent, kMaxListedRooms);
  ASSERT_EQ(page.client->RoomList().size(), listed) << "the client itself keeps no more";
  EXPECT_EQ(page.List().ListedCount(), listed);
  page.program.runner.Step();
  EXPECT_EQ(page.RowObjects(), 4u);
  EXPECT_EQ(page.List().WorkDone().rowsCreated, 4u);
  EXPECT_EQ(page.Hint(), "Rooms 1 to 4 of " + std::to_string(listed));
  EXPECT_EQ(page.RowText(0), testing::FloodRoomName(0) + " 1/2");
  if (sent > kMaxListedRooms) {
    EXPECT_EQ(page.List().Listed(testing::FloodRoomName(kMaxListedRooms - 1))->Name,
              testing::FloodRoomName(kMaxListedRooms - 1));
    EXPECT_EQ(page.List().Listed(testing::FloodRoomName(kMaxListedRooms)), nullptr) << "dropped";
  }

  // Turning to the last page and round again makes no new rows.
  const std::size_t lastFirst = (listed - 1) / 4 * 4;
  for (std::size_t first = 4; first <= lastFirst; first += 4) page.List().NextPage();
  page.program.runner.Step();
  EXPECT_EQ(page.Hint(), "Rooms " + std::to_string(lastFirst + 1) + " to " + std::to_string(listed) + " of " +
                             std::to_string(listed));
  ASSERT_EQ(page.List().listinvites.size(), listed - lastFirst);
  EXPECT_EQ(page.RowText(listed - lastFirst - 1), testing::FloodRoomName(listed - 1) + " 1/2");
  page.program.Press(n::kMoreRooms);
  EXPECT_EQ(page.Hint(), "Rooms 1 to 4 of " + std::to_string(listed));
  EXPECT_EQ(page.RowObjects(), 4u);
  EXPECT_EQ(page.List().WorkDone().rowsCreated, 4u);
}

// A frame looks at no more than a fixed slice of the client's list and the rows on screen,
// however long the list is; a refresh makes no rows anew.
TEST_P(RoomListFlood, AFramesWorkDoesNotGrowWithTheList) {
  FloodedPage page(GetParam().sent);
  ASSERT_TRUE(page.OpenPage());
  ui_invites_list_system& list = page.List();
  const std::size_t followed = std::min(page.client->RoomList().size(), ui_invites_list_system::kFollowedPerFrame);
  for (int frame = 0; frame < 300; ++frame) {
    if (list.refreshable) list.button_refresh();
    const ui_invites_list_system::Work before = list.WorkDone();
    page.program.runner.Step();
    const ui_invites_list_system::Work& after = list.WorkDone();
    ASSERT_LE(after.roomsVisited - before.roomsVisited, followed) << "frame " << frame;
    ASSERT_LE(after.rowsUpdated - before.rowsUpdated, list.rowsShown) << "frame " << frame;
  }
  EXPECT_EQ(list.WorkDone().rowsCreated, 4u);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomListFlood,
                         ::testing::Values(FloodCase{"Six", 6}, FloodCase{"JustOverTheCap", kMaxListedRooms + 1},
                                           FloodCase{"FiftyThousand", 50000}),
                         [](const ::testing::TestParamInfo<FloodCase>& c) { return std::string(c.param.name); });

// The last room the page took in fills up and the first one goes: both rows say so within
// two passes over the list.
TEST(RoomListFloodFollow, TheLastListedRoomIsFollowedToo) {
  FloodedPage page(50000);
  ASSERT_TRUE(page.OpenPage());
  ui_invites_list_system& list = page.List();
  const std::string first = testing::FloodRoomName(0);
  const std::string last = testing::FloodRoomName(kMaxListedRooms - 1);
  wire::RoomListUpdate update;
  update.Rooms.push_back({first, 0, 2, true, true});
  update.Rooms.push_back({last, 2, 2, true, false});
  page.flood->Incoming.push_back(testing::EncodedMessage(update));
  for (int frame = 0; frame < 17; ++frame) page.program.runner.Step();
  EXPECT_EQ(list.StateOf(first), ListedRoomState::Gone);
  EXPECT_EQ(list.StateOf(last), ListedRoomState::Full);
  EXPECT_EQ(page.RowText(0), first + " 1/2 gone");
  EXPECT_FALSE(list.listinvites[0]->button->interactable);
  for (std::size_t shown = 4; shown < kMaxListedRooms; shown += 4) list.NextPage();
  page.program.runner.Step();
  EXPECT_EQ(page.RowText(3), last + " 2/2 full");
}

// At the cap the client takes no new room but still follows those it keeps, and a room that
// closes makes way for the next new one.
TEST(RoomListFloodClient, AtTheCapNewRoomsWaitForAPlace) {
  FloodedPage page(kMaxListedRooms + 10);
  ASSERT_TRUE(page.OpenPage());
  auto send = [&](std::vector<wire::RoomListEntry> rooms) {
    wire::RoomListUpdate update;
    update.Rooms = std::move(rooms);
    page.flood->Incoming.push_back(testing::EncodedMessage(update));
    page.program.runner.Step();
  };
  auto lists = [&](const std::string& name) {
    const auto& rooms = page.client->RoomList();
    return std::any_of(rooms.begin(), rooms.end(), [&](const RoomInfo& r) { return r.Name == name; });
  };
  send({{"new-1", 1, 2, true, false}, {testing::FloodRoomName(5), 2, 2, true, false}});
  EXPECT_FALSE(lists("new-1"));
  EXPECT_EQ(page.client->RoomList()[5].PlayerCount, 2) << "a kept room still changes";
  send({{testing::FloodRoomName(0), 0, 2, true, true}});
  send({{"new-2", 1, 2, true, false}});
  EXPECT_TRUE(lists("new-2"));
  EXPECT_EQ(page.client->RoomList().size(), kMaxListedRooms);
}

// "Copy" beside an entry puts its room's code on the clipboard and says so on the hint line;
// one beside a full room's entry cannot be used.
TEST(RoomListCopy, CopyPutsTheRoomsCodeOnTheClipboard) {
  FloodedPage page(6);
  ASSERT_TRUE(page.OpenPage());
  ui_invites_list_system& list = page.List();
  button_for_invite_system& second = *list.listinvites.at(1);
  ASSERT_NE(second.copyButton, nullptr);
  ASSERT_TRUE(second.copyButton->gameObject().ActiveInHierarchy());
  second.copyButton->Click();
  page.program.runner.Step();
  EXPECT_EQ(page.program.runner.platform.clipboardText, testing::FloodRoomName(1));
  EXPECT_EQ(page.Hint(), CopiedText(testing::FloodRoomName(1)));
  EXPECT_EQ(page.program.Scene(), kMainMenuScene) << "a copy joins nothing";

  wire::RoomListUpdate update;
  update.Rooms.push_back({testing::FloodRoomName(0), 2, 2, true, false});
  page.flood->Incoming.push_back(testing::EncodedMessage(update));
  page.program.runner.Step(2);
  EXPECT_FALSE(list.listinvites.at(0)->copyButton->interactable) << "the room is full";
}

// Rooms ahead of the list's own close while it is looking the list over: the client moves the
// later rooms forward, and none of those that stay is ever shown gone.
TEST(RoomListFloodFollow, RoomsThatStayAreNeverShownGoneWhileOthersClose) {
  FloodedPage page(50000);
  ASSERT_TRUE(page.OpenPage());
  ui_invites_list_system& list = page.List();
  for (int frame = 0; frame < 3; ++frame) page.program.runner.Step();
  wire::RoomListUpdate update;
  for (std::size_t i = 0; i < 500; ++i) update.Rooms.push_back({testing::FloodRoomName(i), 0, 2, true, true});
  page.flood->Incoming.push_back(testing::EncodedMessage(update));
  for (int frame = 0; frame < 20; ++frame) {
    page.program.runner.Step();
    for (std::size_t i = 500; i < kMaxListedRooms; ++i) {
      ASSERT_EQ(list.StateOf(testing::FloodRoomName(i)), ListedRoomState::Open) << "room " << i << ", frame " << frame;
    }
  }
  for (std::size_t i = 0; i < 500; ++i) EXPECT_EQ(list.StateOf(testing::FloodRoomName(i)), ListedRoomState::Gone) << i;
}

}  // namespace
}  // namespace mb
