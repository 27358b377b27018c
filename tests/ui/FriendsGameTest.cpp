// A friends game between two headless programs through the real room server: both start, one
// hosts and shows a code, the other types it and joins, the autopilots play a match to its end
// on the same board, one leaves and the other is taken back to its main menu. A friend's room
// picked from the room list, reached through the menu's buttons. And the clear message for a
// wrong code.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "board/GameHandler.h"
#include "net/EnetMultiplayerClient.h"
#include "online/MultiplayerHandler.h"
#include "online/MultiplayerTandemUI.h"
#include "online/NetworkManager.h"
#include "online/ui_invites_list_system.h"
#include "profile/GameStatsLevelXP.h"
#include "scenes/GameScreen.h"
#include "scenes/InGameScreen.h"
#include "ui/OnlineMenuFixture.h"
#include "ui/UI_NoticeAlert.h"

namespace mb {
namespace {

namespace n = menu_names;
using test::MenuProgram;

// Each test drives whole menu programs and checks what they show, hold or store. Device brings a
// program to the friends page, Pair takes two of them from there into the online game scene, and
// Of and Text read components and labels from either one. Waiting goes through the fixture's
// StepUntil, which asks its condition again until it holds or a limit passes, so conditions must
// bear being asked while a page or scene is still changing. The two tests at the end stand outside
// the fixture and use no room server.
class FriendsGame : public test::OnlineMenuFixture {
 protected:
  FriendsGame() : OnlineMenuFixture(1) {}

  // A device at the friends page, once its connection is up and Host and Join can be used.
  MenuProgram& Device(const std::string& name) {
    // The qualified name is needed: this method hides the fixture's Device, and a plain call would
    // call itself without end.
    MenuProgram& p = OnlineMenuFixture::Device(name);
    p.Press(n::kWithFriend);
    // The press opens the page, but Host stays disabled until the connection is up. The page must
    // already be open here, as the condition reads the button's component straight away.
    EXPECT_TRUE(StepUntil([&] { return p.Shown(n::kHost)->GetComponent<UIButton>()->interactable; }));
    return p;
  }

  // The host makes a code, the guest types it and joins; true once both are in the online game.
  bool Pair(MenuProgram& host, MenuProgram& guest) {
    host.Press(n::kHost);
    host.Press(n::kCreateRoom);
    // The code is read from the label, as a person would read it, so a label that differs from the
    // room's real code makes the join fail.
    const std::string code = Text(host, n::kCodeLabel);
    EXPECT_FALSE(code.empty()) << "the code is shown";
    EXPECT_TRUE(host.Shown("UI_WaitingForPlayers"));
    // As a friend would, the guest types the code once the room is there to join.
    EXPECT_TRUE(StepUntil([&] { return NetworkManager::Instance(host.engine())->Client()->InRoom(); }));
    guest.Press(n::kJoin);
    guest.Shown(n::kCodeField)->GetComponent<UIInputField>()->Type(code);
    // One frame with the typed code in the field, before the button that uses it is pressed.
    guest.runner.Step();
    guest.Press(n::kJoinRoom);
    // Both scenes are asked in one condition, since the devices need not change in the same step.
    // A timeout gives false, which the tests assert on before they touch match components.
    return StepUntil([&] { return host.Scene() == kOnlineGameScene && guest.Scene() == kOnlineGameScene; });
  }

  // Looks the component up anew at each call, so a condition polled across a scene change reads
  // the current scene's one. Use it only where the scene has a T; where it may be absent for a
  // while, call Find and test the pointer.
  template <class T>
  static T& Of(MenuProgram& p) {
    T* found = p.Find<T>();
    EXPECT_NE(found, nullptr);
    return *found;
  }

  // An object that is not shown reads as an empty string, so a label can be polled before it
  // appears. One that is shown must carry a UIText.
  static std::string Text(MenuProgram& p, const char* name) {
    GameObject* object = p.Shown(name);
    return object ? object->GetComponent<UIText>()->text : std::string();
  }

};

TEST_F(FriendsGame, HostAndJoinByCodePlayAMatchThenOneLeavesAndTheOtherReturnsToTheMenu) {
  MenuProgram& host = Device("Ann");
  MenuProgram& guest = Device("Ben");
  ASSERT_TRUE(Pair(host, guest));
  // The names are crossed: each device holds the other's nickname, so a mix-up of local and remote
  // player shows here.
  EXPECT_EQ(NetworkManager::Instance(host.engine())->OpponentPlayer.NickName, "Ben");
  EXPECT_EQ(NetworkManager::Instance(guest.engine())->OpponentPlayer.NickName, "Ann");

  ASSERT_TRUE(StepUntil([&] { return Of<MultiplayerHandler>(host).GameReady; })) << "the match starts";
  host.Press(kChatButton);
  // The message buttons are named by a common prefix and an index; index 0 is the message the
  // guest must then show as "Good luck!".
  host.Press(std::string(kChatMessageButton) + "0");
  ASSERT_TRUE(StepUntil([&] { return guest.Shown("ChatBubbleRemote") != nullptr; })) << "the chat reaches the guest";
  EXPECT_EQ(Text(guest, "ChatBubbleRemote/Text"), "Good luck!");

  // The autopilots play the match to its end; both devices agree on how it ended.
  auto done = [&](MenuProgram& p) { return Of<MultiplayerHandler>(p).GameDone && p.Shown(kDeclineRematchButton); };
  // GameDone alone is not enough for done: the decline button must be shown too, because the guest
  // presses it below. The limit is raised to 240 to leave room for a whole match.
  ASSERT_TRUE(StepUntil([&] { return done(host) && done(guest); }, 240)) << "the match ends on both devices";
  EXPECT_EQ(Of<GameHandler>(host).BoardCodes(), Of<GameHandler>(guest).BoardCodes());
  // Points are kept from each device's own side, so one device's local score is compared with the
  // other's remote score.
  EXPECT_EQ(Of<MultiplayerHandler>(host).LocalPlayerPoints, Of<MultiplayerHandler>(guest).RemotePlayerPoints);
  EXPECT_EQ(Of<MultiplayerHandler>(host).RemotePlayerPoints, Of<MultiplayerHandler>(guest).LocalPlayerPoints);
  // Either side may win, hence the absolute value: 1200 to 700 is a lead of 500 and passes, 1100
  // to 700 is 400 and fails.
  EXPECT_GE(std::abs(Of<MultiplayerHandler>(host).LocalPlayerPoints - Of<MultiplayerHandler>(host).RemotePlayerPoints),
            500)
      << "decided by the lead";

  guest.Press(kDeclineRematchButton);
  EXPECT_TRUE(StepUntil([&] { return host.Scene() == kMainMenuScene && guest.Scene() == kMainMenuScene; }))
      << "the host is taken back when the guest leaves";
}

TEST_F(FriendsGame, AnOpponentWhoLeavesMidMatchHandsTheWinAndItsExperienceOver) {
  MenuProgram& host = Device("Ann");
  MenuProgram& guest = Device("Hana");
  ASSERT_TRUE(Pair(host, guest));
  ASSERT_TRUE(StepUntil([&] { return Of<MultiplayerHandler>(host).GameReady; }));
  // Copied as a number before the guest leaves, because the record itself changes when the win is
  // credited.
  const float xpBefore = GameStatsLevelXP::Instance(host.engine()).xp;
  // Leaves through the network manager and not through a button, so the host learns of it only
  // over the connection.
  NetworkManager::Instance(guest.engine())->LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return host.Scene() == kMainMenuScene; })) << "the host is taken back";
  host.runner.Step();
  ASSERT_TRUE(host.Shown("UI_Notice")) << "the menu says how the match ended";
  const std::string told = Text(host, "UI_Notice/Text");
  // The fixed front of the notice, up to and including the plus sign, so that what follows it
  // starts with the number.
  const std::string expected = "Hana left the match \u2014 you win (+";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. It must be an ASSERT: the substr below relies on the prefix being there.
  ASSERT_EQ(told.rfind(expected, 0), 0u) << told;
  // stoi stops at the first character that is no digit, so a rest of "150 XP)" would give 150.
  const int experience = std::stoi(told.substr(expected.size()));
  const GameStatsLevelXP& record = GameStatsLevelXP::Instance(host.engine());
  // The amount told to the player is what ties the three together: the notice, the record in
  // memory and the stored value must agree.
  EXPECT_FLOAT_EQ(record.xp, xpBefore + static_cast<float>(experience)) << "credited as a won match";
  EXPECT_FLOAT_EQ(host.store.GetFloat("XP"), record.xp) << "and kept";
  host.Press(n::kNoticeClose);
  EXPECT_FALSE(host.Shown("UI_Notice"));
  // Either the start page or the play page may lie behind the notice; both count as the menu.
  EXPECT_TRUE(host.Shown(n::kPlay) || host.Shown(n::kWithFriend)) << "dismissed, the menu is back";
}

TEST_F(FriendsGame, TwoAutopilotsPlayOneMatchAndBothLeaveOnTheirOwn) {
  MenuProgram& host = Device("Ann");
  MenuProgram& guest = Device("Ben");
  // With this set on both devices, each answers the rematch panel by itself and the test presses
  // nothing more.
  host.pressesClickButtons = guest.pressesClickButtons = true;
  ASSERT_TRUE(Pair(host, guest));
  ASSERT_TRUE(StepUntil([&] { return Of<MultiplayerHandler>(host).GameDone; }, 240));
  // Neither asks for a rematch first, so both leave after the match: a scripted run ends.
  ASSERT_TRUE(StepUntil([&] { return host.Scene() == kMainMenuScene && guest.Scene() == kMainMenuScene; }, 240));
  // The run ends at the menu; leaving a match must not ask the program to quit.
  EXPECT_FALSE(host.runner.platform.quitRequested);
}

TEST_F(FriendsGame, AnAutopilotTakesUpARematchItsOpponentAskedFor) {
  MenuProgram& host = Device("Ann");
  MenuProgram& guest = Device("Ben");
  host.pressesClickButtons = true;  // the guest answers by hand
  ASSERT_TRUE(Pair(host, guest));
  // The guest's button is part of the condition, because the next line presses it and the two
  // devices need not finish in the same step.
  ASSERT_TRUE(StepUntil([&] { return Of<MultiplayerHandler>(host).GameDone && guest.Shown(kPlayAgainButton); }, 240));
  guest.Press(kPlayAgainButton);
  // The ended match's controller stays done until the scene reloads; a fresh one is under way.
  ASSERT_TRUE(StepUntil([&] {
    // Find and a null test in place of Of: during the reload there may be no handler, which is no
    // failure here.
    MultiplayerHandler* now = host.Find<MultiplayerHandler>();
    return host.Scene() == kOnlineGameScene && now && now->GameReady && !now->GameDone;
  })) << "the rematch starts";
  // One match has ended, so the tally is 1 whoever won it; a reload that cleared the wins would
  // give 0.
  EXPECT_EQ(NetworkManager::Instance(host.engine())->LocalWins + NetworkManager::Instance(host.engine())->RemoteWins, 1);
}

TEST_F(FriendsGame, TheServerGoneMidMatchTakesBothBackToTheMenuWithTheConnectionNotice) {
  MenuProgram& host = Device("Ann");
  MenuProgram& guest = Device("Ben");
  ASSERT_TRUE(Pair(host, guest));
  ASSERT_TRUE(StepUntil([&] { return Of<MultiplayerHandler>(host).GameReady; }));
  server.Stop();
  // The server's goodbye takes both back at once; if it is lost (a slow machine), each device
  // takes its link for dropped and tries to come back for the grace window (30 s) first.
  ASSERT_TRUE(StepUntil([&] { return host.Scene() == kMainMenuScene && guest.Scene() == kMainMenuScene; }, 60))
      << "within the grace window";
  // Each device gets a frame of its own in the menu scene before its notice is read.
  for (MenuProgram* p : {&host, &guest}) {
    p->runner.Step();
    EXPECT_EQ(Text(*p, "UI_Notice/Text"), UI_NoticeAlert::kConnectionNotice);
  }
}

// The guest's entry for a room, once a refresh of its list shows it.
button_for_invite_system* ListedEntry(MenuProgram& guest, const std::string& room) {
  auto* list = guest.Find<ui_invites_list_system>();
  if (!list) return nullptr;
  for (auto& entry : list->listinvites) {
    // Empty slots and hidden entries are passed over; an entry with the right room counts only
    // while it can be seen.
    if (entry && entry->inviteID == room && entry->gameObject().ActiveInHierarchy()) return entry.get();
  }
  // Refresh is pressed only while the list accepts it and the button is shown; otherwise the call
  // just reports nothing and the next poll tries again.
  if (list->refreshable && guest.Shown(n::kRefreshRooms)) guest.Press(n::kRefreshRooms);
  return nullptr;
}

TEST_F(FriendsGame, AFriendsRoomPickedFromTheRoomListPairsBothDevices) {
  MenuProgram& host = Device("Ann");
  MenuProgram& guest = Device("Ben");
  host.Press(n::kHost);
  host.Press(n::kCreateRoom);
  const std::string code = Text(host, n::kCodeLabel);
  ASSERT_TRUE(StepUntil([&] { return host.Find<NetworkManager>()->IsRoomConnected(); }));

  ASSERT_TRUE(StepUntil([&] {
    GameObject* button = guest.Shown(n::kRoomList);
    return button && button->GetComponent<UIButton>()->interactable;
  })) << "the room list opens once the lobby is joined";
  guest.Press(n::kRoomList);
  EXPECT_TRUE(guest.Shown(n::kRoomListPage));
  EXPECT_FALSE(guest.Shown(n::kJoin)) << "the list's page replaces the first page";
  button_for_invite_system* entry = nullptr;
  // The assignment inside the condition keeps the entry that ended the wait, for the checks and
  // the click below.
  ASSERT_TRUE(StepUntil([&] { return (entry = ListedEntry(guest, code)) != nullptr; })) << "the host's room " << code;
  // The code is followed by players present and places: the host alone in a room for two.
  EXPECT_EQ(entry->buttontext->text, code + " 1/2");

  entry->button->Click();
  ASSERT_TRUE(StepUntil([&] { return host.Scene() == kOnlineGameScene && guest.Scene() == kOnlineGameScene; }));
  EXPECT_EQ(NetworkManager::Instance(host.engine())->OpponentPlayer.NickName, "Ben");
  EXPECT_EQ(NetworkManager::Instance(guest.engine())->OpponentPlayer.NickName, "Ann");
}

// Each slot adds 1 if it is filled and visible, else 0.
int ShownEntries(MenuProgram& p) {
  int shown = 0;
  for (auto& entry : p.Find<ui_invites_list_system>()->listinvites) shown += entry && entry->gameObject().ActiveInHierarchy();
  return shown;
}

TEST_F(FriendsGame, MoreThanFourRoomsAreListedFourAtATime) {
  MenuProgram& guest = Device("Ben");
  std::vector<std::unique_ptr<RoomClient>> hosts;
  // Six bare clients stand in as hosts. They have no menu or engine, so the wait below has to run
  // them.
  for (int i = 0; i < 6; ++i) {
    hosts.push_back(CreateEnetMultiplayerClient("127.0.0.1", server.Port()));
    ASSERT_TRUE(hosts.back()->Connect(kGameVersion));
  }
  IMultiplayerClient& mine = *NetworkManager::Instance(guest.engine())->Client();
  ASSERT_TRUE(StepUntil([&] {
    for (std::size_t i = 0; i < hosts.size(); ++i) {
      RoomClient& h = *hosts[i];
      // Nothing else services these clients, so each poll must do it. Each moves on by its own
      // state: connected, then in the lobby, then asking for a room.
      h.Service();
      if (h.State() == ClientState::ConnectedToMaster) h.JoinLobby(kFriendsLobby);
      // The names run from 100 to 105, so no two rooms share one.
      if (h.InLobby()) h.CreateRoom(std::to_string(100 + i), RoomOptions{});
    }
    // The guest must know all six rooms before its page opens, because the count is checked right
    // after the press without another wait.
    return mine.InLobby() && mine.RoomList().size() == hosts.size();
  }));
  guest.Press(n::kRoomList);
  ASSERT_EQ(guest.Find<ui_invites_list_system>()->ListedCount(), 6u);
  guest.runner.Step();
  // Six rooms at four a page: four, then the two left over, then the first four again.
  EXPECT_EQ(ShownEntries(guest), 4);
  EXPECT_EQ(Text(guest, "RoomListHint"), "Rooms 1 to 4 of 6");
  guest.Press(n::kMoreRooms);
  guest.runner.Step();
  EXPECT_EQ(ShownEntries(guest), 2);
  EXPECT_EQ(Text(guest, "RoomListHint"), "Rooms 5 to 6 of 6");
  guest.Press(n::kMoreRooms);
  guest.runner.Step();
  EXPECT_EQ(ShownEntries(guest), 4) << "and round to the first four";
}

TEST_F(FriendsGame, BackAndEscapeLeaveTheRoomListForTheFriendsPage) {
  MenuProgram& guest = Device("Ben");
  ASSERT_TRUE(StepUntil([&] { return guest.Shown(n::kRoomList)->GetComponent<UIButton>()->interactable; }));
  guest.Press(n::kRoomList);
  ASSERT_TRUE(guest.Shown(n::kRoomListPage));
  guest.Press(n::kRoomListBack);
  EXPECT_FALSE(guest.Shown(n::kRoomListPage));
  EXPECT_TRUE(guest.Shown(n::kJoin));

  guest.Press(n::kRoomList);
  // Down for one frame and up for the next makes one press, and lets the second Escape below count
  // as a new one.
  guest.runner.input.SetKey(Key::Escape, true);
  guest.runner.Step();
  guest.runner.input.SetKey(Key::Escape, false);
  guest.runner.Step();
  EXPECT_FALSE(guest.Shown(n::kRoomListPage));
  EXPECT_TRUE(guest.Shown(n::kJoin)) << "Escape steps back a page";
  EXPECT_FALSE(guest.runner.platform.quitRequested);

  guest.runner.input.SetKey(Key::Escape, true);
  guest.runner.Step();
  guest.runner.input.SetKey(Key::Escape, false);
  guest.runner.Step();
  EXPECT_FALSE(guest.Shown("FriendsGame"));
  EXPECT_TRUE(guest.Shown(n::kWithFriend)) << "and from the friends page back to the play page";
  EXPECT_FALSE(guest.runner.platform.quitRequested);
}

TEST_F(FriendsGame, AWrongCodeSaysSoOnScreen) {
  MenuProgram& guest = Device("Cid");
  guest.Press(n::kJoin);
  ASSERT_TRUE(StepUntil([&] { return !Text(guest, "UI_Label_Serverstatus").empty(); }));
  // Nine characters go in and the field keeps the first six; "567" is dropped. No device hosts in
  // this test, so the code that is left matches no room.
  guest.Shown(n::kCodeField)->GetComponent<UIInputField>()->Type("12ab34567");
  EXPECT_EQ(guest.Shown(n::kCodeField)->GetComponent<UIInputField>()->text, "12ab34") << "six characters at most";
  guest.runner.Step();
  guest.Press(n::kJoinRoom);
  ASSERT_TRUE(StepUntil([&] { return guest.Shown("UI_Notice") != nullptr; }));
  EXPECT_EQ(Text(guest, "UI_Notice/Text"), "Wrong Code? No Room found!");
  guest.Press(n::kNoticeClose);
  EXPECT_FALSE(guest.Shown("UI_Notice"));
  EXPECT_TRUE(guest.Shown(n::kJoinRoom)) << "the menu stays where it was";
}

TEST(FriendsGameOffline, AServerThatCannotBeReachedSaysSo) {
  test::TempFolder folder;
  // Takes the folder's path, so the folder is declared first and is destroyed after the program.
  MenuProgram p(5, folder.Path());
  // Lent before Start, so the program comes up with this client already in place.
  LendMultiplayerClient(p.engine(), CreateEnetMultiplayerClient("127.0.0.1", 9));  // nothing listens there
  p.Start();
  p.Press(n::kSaveName);
  ASSERT_TRUE(p.RunUntilScene(kMainMenuScene, 10.0f));
  p.runner.Step();
  p.Press(n::kPlay);
  p.Press(n::kWithFriend);
  p.runner.Step();
  auto status = [&] { return p.Shown("UI_Label_Serverstatus")->GetComponent<UIText>()->text; };
  EXPECT_EQ(status(), "Reaching the game server...");
  EXPECT_TRUE(p.Shown("FriendsBusy")) << "a sign of life while connecting";
  EXPECT_FALSE(p.Shown(n::kHost)->GetComponent<UIButton>()->interactable) << "nothing to host on yet";
  EXPECT_FALSE(p.Shown(n::kJoin)->GetComponent<UIButton>()->interactable);
  // The limit is in real time, with a short sleep per frame: a failing connection is noticed by
  // the clock and not after a number of frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!p.Shown("UI_Notice") && std::chrono::steady_clock::now() < deadline) {
    p.runner.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(p.Shown("UI_Notice"));
  EXPECT_EQ(p.Shown("UI_Notice/Text")->GetComponent<UIText>()->text, UI_NoticeAlert::kConnectionNotice);
}

TEST(FriendsGameStatus, NoConnectionStateShowsItsRawName) {
  // Walks the values from 0 up to Disconnecting, taken as the last one; a state added after it
  // would not be checked.
  for (int i = 0; i <= static_cast<int>(ClientState::Disconnecting); ++i) {
    const auto state = static_cast<ClientState>(i);
    const std::string shown = MultiplayerTandemUI::StatusText(state);
    // The raw name may not appear anywhere in the text, so a sentence that merely contains it
    // fails too.
    EXPECT_EQ(shown.find(ClientStateName(state)), std::string::npos) << ClientStateName(state);
  }
  // The empty text passes the loop above as well, so Joined needs this check of its own.
  EXPECT_EQ(std::string(MultiplayerTandemUI::StatusText(ClientState::Joined)), "") << "the page says what the room is for";
}

}  // namespace
}  // namespace mb
