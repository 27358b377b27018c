// The lobby's room list on headless devices against the real server: rooms appear in it and
// leave it, the refresh lock holds for two seconds with its countdown, a touch on an entry pairs
// two devices, full, closed and vanished rooms are shown as such, and a join refused because
// the room just filled says so. The dormant invitation pieces hold together.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "ServerProcess.h"
#include "engine/UI.h"
#include "net/EnetMultiplayerClient.h"
#include "online/GPInvitationHandler.h"
#include "online/NetworkManager.h"
#include "online/ui_invites_list_system.h"
#include "platform/headless/Headless.h"

namespace mb {
namespace {

// One device: the network manager from the start-up scene, and a main menu holding the list.
class ListDevice : private OnlineNoticeHooks {
 public:
  // Brings a device up to a loaded main menu with a connection under way. It does not wait for the
  // lobby, so a test has to do that through Until before it relies on the room list.
  ListDevice(std::uint16_t port, std::string name, std::uint64_t seed) : name_(std::move(name)), runner_(seed) {
    client_ = std::shared_ptr<IMultiplayerClient>(CreateEnetMultiplayerClient("127.0.0.1", port));
    Engine& e = engine();
    e.Log().SetStandardErrorSink(false);
    e.Log().Subscribe([this](LogType, const std::string& line) { log.push_back(line); });
    // Lent before a scene runs, so that it is in place when the start-up scene creates the network
    // manager.
    LendMultiplayerClient(e, client_);
    e.Scenes().RegisterScene(kStartUpScene, "StartUp", [this](Engine& en) {
      auto& network = en.World().Create("NetworkManager").AddComponent<NetworkManager>();
      network.localPlayerName = name_;
      // The base class is private, so this conversion is possible just inside the class; it routes
      // the manager's notices into the vector the tests read.
      network.noticeAlert = this;
      en.Scenes().LoadScene(kMainMenuScene);
    });
    e.Scenes().RegisterScene(kMainMenuScene, "MainMenu", [this](Engine& en) { BuildMenu(en); });
    // A bare scene suffices, since the tests check which scene is active and play no match in it.
    e.Scenes().RegisterScene(kOnlineGameScene, "OnlineGame", [](Engine& en) { en.World().Create("GameHandler"); });
    e.Scenes().LoadScene(kStartUpScene);
    // Two frames, because the start-up scene asks for the main menu in its turn; the network
    // manager has to exist before the next line uses it.
    runner_.Step(2);
    Network().Connect();
  }

  Engine& engine() { return runner_.engine(); }
  void Step() { runner_.Step(); }
  NetworkManager& Network() { return *NetworkManager::Instance(engine()); }
  IMultiplayerClient& Client() { return *client_; }
  // Looks the component up on each call and dereferences it at once, so it may be used just while
  // the menu built by BuildMenu is loaded.
  ui_invites_list_system& List() { return *engine().World().FindObjectOfType<ui_invites_list_system>(); }
  int Scene() { return engine().Scenes().ActiveSceneIndex(); }

  // Skips empty slots and hands out borrowed pointers. They must not be kept across a rebuild of
  // the list, which removes the old entries.
  std::vector<button_for_invite_system*> Entries() {
    std::vector<button_for_invite_system*> out;
    for (auto& e : List().listinvites) {
      if (e) out.push_back(e.get());
    }
    return out;
  }
  // Returns null when no entry names the room. The tests that dereference the result directly
  // depend on a build having listed that room.
  button_for_invite_system* Entry(const std::string& room) {
    for (auto* e : Entries()) {
      if (e->inviteID == room) return e;
    }
    return nullptr;
  }
  // Counts whole lines that are equal to the text, not lines that contain it.
  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

  // Declared ahead of runner_ and so destroyed after it, because the log subscriber of that engine
  // writes here.
  std::vector<std::string> log;
  std::vector<std::string> notices;

 private:
  void ShowNotice(const std::string& message) override { notices.push_back(message); }
  void ShowConnectionWarning() override { notices.push_back("connection warning"); }

  // Builds by hand the objects the list component works on and assigns them to its fields. They
  // all hang under one root, the entry container ui_transform inside the panel that is shown and
  // hidden.
  void BuildMenu(Engine& e) {
    SceneWorld& world = e.World();
    GameObject& root = world.Create("ui_invites_list_system");
    auto& list = root.AddComponent<ui_invites_list_system>();
    list.entryTemplate = RoomEntryTemplate();
    list.ui_invite_list = &world.Create("ui_invite_list", &root);
    list.ui_transform = &world.Create("ui_transform", list.ui_invite_list);
    GameObject& refresh = world.Create("ui_refreshbutton", &root);
    list.ui_refreshbutton = &refresh.AddComponent<UIButton>();
    // Holds a reference to the component, which stays valid as long as the button because both
    // belong to the same scene root.
    list.ui_refreshbutton->onClick = [&list] { list.button_refresh(); };
    list.ui_loadingdisplay = &world.Create("ui_loadingdisplay", &root);
    list.ui_loadingdisplay_text = &world.Create("ui_loadingdisplay_text", list.ui_loadingdisplay).AddComponent<UIText>();
    list.ui_inv_notice = &world.Create("ui_inv_notice", &root);
    list.ui_join_notice = &world.Create("ui_join_notice", &root).AddComponent<UIText>();
    // These start hidden, so a test that finds one active knows that the list itself switched it
    // on.
    for (GameObject* hidden : {list.ui_invite_list, list.ui_loadingdisplay, list.ui_inv_notice}) hidden->SetActive(false);
  }

  std::string name_;
  std::shared_ptr<IMultiplayerClient> client_;
  // Comes last so that the engine is torn down first, while the client lent to it is still held by
  // client_.
  HeadlessRunner runner_;
};

class RoomList : public ::testing::Test {
 protected:
  // Without this check a server that failed to start would show up as a series of ten-second
  // waits.
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Log(); }

  // Seeds run 40, 41 and so on, giving each device its own random sequence. The vector holds
  // pointers, so a returned reference stays good when another device is added.
  ListDevice& AddDevice(const std::string& name) {
    devices.push_back(std::make_unique<ListDevice>(server.Port(), name, 40 + devices.size()));
    return *devices.back();
  }

  // A bare client in the friends lobby that opens a room there.
  RoomClient& AddHost(const std::string& room, RoomOptions options = {}) {
    // Stored before it connects, because Until services the clients in this vector and the
    // handshake needs that.
    hosts.push_back(CreateEnetMultiplayerClient("127.0.0.1", server.Port()));
    RoomClient& host = *hosts.back();
    EXPECT_TRUE(host.Connect(kGameVersion));
    // Each request waits for its state before the next is made. These are EXPECT checks because
    // the ASSERT forms cannot be used in a function that returns a value.
    EXPECT_TRUE(Until([&] { return host.IsConnectedAndReady(); }));
    EXPECT_TRUE(host.JoinLobby(kFriendsLobby));
    EXPECT_TRUE(Until([&] { return host.InLobby(); }));
    EXPECT_TRUE(host.CreateRoom(room, options));
    EXPECT_TRUE(Until([&] { return host.InRoom(); }));
    return host;
  }

  // Joins by room name without entering the lobby. With stepDevices false the devices stand still
  // meanwhile, so they do not learn of the new player.
  RoomClient& AddJoiner(const std::string& room, bool stepDevices = true) {
    hosts.push_back(CreateEnetMultiplayerClient("127.0.0.1", server.Port()));
    RoomClient& joiner = *hosts.back();
    EXPECT_TRUE(joiner.Connect(kGameVersion));
    EXPECT_TRUE(Until([&] { return joiner.IsConnectedAndReady(); }, stepDevices));
    EXPECT_TRUE(joiner.JoinRoom(room));
    EXPECT_TRUE(Until([&] { return joiner.InRoom(); }, stepDevices));
    return joiner;
  }

  // Steps devices and services the bare clients until done() holds; false after ten seconds.
  bool Until(const std::function<bool()>& done, bool stepDevices = true) {
    // Network traffic takes real time, so the limit is on the steady clock and not on the devices'
    // frame time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (stepDevices) {
        for (auto& d : devices) d->Step();
      }
      // The bare clients are serviced even when the devices are paused; otherwise a paused wait
      // could not make progress.
      for (auto& h : hosts) h->Service();
      // Checked after a round of work, so even a condition that already holds costs one frame.
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }

  // Asks the client's own room list, not the entries on screen, which lets a test wait for the
  // server's news before it triggers a build.
  static bool Lists(ListDevice& d, const std::string& room) {
    const auto& rooms = d.Client().RoomList();
    return std::any_of(rooms.begin(), rooms.end(), [&](const RoomInfo& r) { return r.Name == room; });
  }

  // Game time runs at a fixed step, so seconds are frames.
  void StepSeconds(ListDevice& d, float seconds) {
    // Rounds to whole frames at 60 a second: 1.05 s is 63 frames, 0.9 s is 54 and 0.1 s is 6. The
    // half guards against a product that falls just below a whole number.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      d.Step();
      for (auto& h : hosts) h->Service();
    }
  }

  // The server's own peer timeout: no case needs a vanished client noticed early.
  ServerProcess server{MARBLETON_SERVER_BIN, {}, "info"};
  // Declared after the server, so devices and bare clients are destroyed while it still runs.
  std::vector<std::unique_ptr<ListDevice>> devices;
  std::vector<std::unique_ptr<RoomClient>> hosts;
};

TEST_F(RoomList, AnEmptyLobbyShowsTheListWithNoEntries) {
  ListDevice& d = AddDevice("Anna");
  // The toggle builds from what the client knows at that moment, so the device has to be in the
  // lobby first.
  ASSERT_TRUE(Until([&] { return d.Client().InLobby(); }));
  d.List().toggleInviteMenu();
  EXPECT_TRUE(d.List().ui_invite_list->ActiveSelf());
  EXPECT_TRUE(d.Entries().empty());
  EXPECT_EQ(d.Count("0Räume gefunden"), 1);
}

// Follows the entry of one room from open to gone, then a rebuild that replaces it with another
// room's.
TEST_F(RoomList, RoomsAppearInTheListAndLeaveIt) {
  ListDevice& d = AddDevice("Anna");
  RoomClient& host = AddHost("512");
  ASSERT_TRUE(Until([&] { return Lists(d, "512"); }));
  d.List().button_refresh();
  ASSERT_EQ(d.Entries().size(), 1u);
  // The text is the room name followed by players and places, here one of two.
  EXPECT_EQ(d.Entry("512")->buttontext->text, "512 1/2");
  EXPECT_TRUE(d.Entry("512")->button->interactable);
  EXPECT_EQ(d.Count("1Räume gefunden"), 1);

  ASSERT_TRUE(host.LeaveRoom());
  ASSERT_TRUE(Until([&] { return !Lists(d, "512"); }));
  // The entry outlives its room until the next build; this frame lets it take on the new state,
  // marked as gone and no longer touchable.
  d.Step();
  EXPECT_EQ(d.Entry("512")->buttontext->text, "512 1/2 gone");
  EXPECT_FALSE(d.Entry("512")->button->interactable);

  AddHost("77");
  // The refresh above took the lock, and a refresh during the lock builds nothing, so the wait
  // covers both the new room and the lock's end.
  ASSERT_TRUE(Until([&] { return Lists(d, "77") && d.List().refreshable; }));
  d.List().button_refresh();
  d.Step();
  ASSERT_EQ(d.Entries().size(), 1u);
  EXPECT_EQ(d.Entries()[0]->buttontext->text, "77 1/2");
  // Counts the scene objects as well as the entries, since an entry could leave the list and still
  // remain under its parent.
  EXPECT_EQ(d.List().ui_transform->transform.Children().size(), 1u) << "the old entry is gone from the scene";
}

// Checks the lock just before and just after its end. The three waits are 63, 54 and 6 frames:
// 1.05 s, then 1.95 s with the lock still on, then 2.05 s with it off.
TEST_F(RoomList, TheRefreshLockHoldsTwoSecondsWithItsCountdown) {
  ListDevice& d = AddDevice("Anna");
  ASSERT_TRUE(Until([&] { return d.Client().InLobby(); }));
  ui_invites_list_system& list = d.List();
  list.toggleInviteMenu();
  // Opening the list builds it and takes the lock at once; the loading display stands in for the
  // refresh button until the lock ends.
  EXPECT_FALSE(list.refreshable);
  EXPECT_TRUE(list.ui_loadingdisplay->ActiveSelf());
  EXPECT_FALSE(list.ui_refreshbutton->gameObject().ActiveSelf());
  EXPECT_EQ(list.ui_loadingdisplay_text->text, "Loading... 2");

  // A second toggle within the lock closes the list and builds nothing; a refresh neither.
  list.toggleInviteMenu();
  list.button_refresh();
  EXPECT_FALSE(list.ui_invite_list->ActiveSelf());
  StepSeconds(d, 1.05f);
  EXPECT_EQ(list.ui_loadingdisplay_text->text, "Loading... 1");
  // This line is logged once for each second that has run out, so it counts the ticks of the
  // countdown.
  EXPECT_EQ(d.Count("Durschlauf"), 1);
  // A refresh in the middle of the lock must not restart it, or the lock would still hold at 2.05
  // s.
  list.button_refresh();
  StepSeconds(d, 0.9f);
  EXPECT_FALSE(list.refreshable);
  // One build so far, although the list was toggled twice and refreshed twice.
  EXPECT_EQ(d.Count("0Räume gefunden"), 1);

  StepSeconds(d, 0.1f);
  EXPECT_TRUE(list.refreshable);
  EXPECT_EQ(d.Count("Durschlauf"), 2);
  // The counter is back at its start value, ready for the next lock.
  EXPECT_EQ(list.timeRefresh, 2);
  EXPECT_FALSE(list.ui_loadingdisplay->ActiveSelf());
  EXPECT_TRUE(list.ui_refreshbutton->gameObject().ActiveSelf());

  // Out of the lock, toggling the closed list opens it with a new build.
  list.toggleInviteMenu();
  EXPECT_TRUE(list.ui_invite_list->ActiveSelf());
  EXPECT_EQ(d.Count("0Räume gefunden"), 2);
}

// Goes the whole way from a room opened through the network manager to both devices in the game
// scene, each knowing the other's name.
TEST_F(RoomList, ATouchOnAnEntryPairsTwoDevices) {
  ListDevice& host = AddDevice("Anna");
  ListDevice& joiner = AddDevice("Bea");
  ASSERT_TRUE(Until([&] { return host.Client().InLobby() && joiner.Client().InLobby(); }));
  host.Network().CreateFriendsGame("4711");
  // The joiner has to know the room before the list is opened, because the entries are made at
  // that moment.
  ASSERT_TRUE(Until([&] { return Lists(joiner, "4711"); }));
  joiner.List().toggleInviteMenu();
  ASSERT_NE(joiner.Entry("4711"), nullptr);
  joiner.Entry("4711")->button->Click();
  // Steps both devices, as each one changes scene by itself once the pair is complete.
  ASSERT_TRUE(Until([&] { return host.Scene() == kOnlineGameScene && joiner.Scene() == kOnlineGameScene; }));
  EXPECT_EQ(joiner.Network().OpponentPlayer.NickName, "Anna");
  EXPECT_EQ(host.Network().OpponentPlayer.NickName, "Bea");
  EXPECT_EQ(joiner.Count("Trying to join room 4711"), 1);
}

TEST_F(RoomList, FullAndClosedRoomsAreShownAsSuchAndAJoinIntoARoomThatJustFilledSaysSo) {
  ListDevice& d = AddDevice("Anna");
  AddHost("900");
  // With these options the room is still listed but takes no one in, which gives the entry "901
  // 1/2 closed".
  AddHost("901", RoomOptions{2, true, false});
  AddHost("902");
  AddJoiner("902");
  // The second player in 902 may be reported later than the room itself. Waiting for three rooms
  // alone could build an entry that still says 1/2.
  ASSERT_TRUE(Until([&] {
    const auto& rooms = d.Client().RoomList();
    return rooms.size() == 3 && std::all_of(rooms.begin(), rooms.end(), [](const RoomInfo& r) {
             return r.Name != "902" || r.PlayerCount == 2;
           });
  }));
  d.List().button_refresh();
  EXPECT_EQ(d.Entry("900")->buttontext->text, "900 1/2");
  EXPECT_EQ(d.Entry("901")->buttontext->text, "901 1/2 closed");
  EXPECT_EQ(d.Entry("902")->buttontext->text, "902 2/2 full");
  EXPECT_FALSE(d.Entry("901")->button->interactable);
  EXPECT_FALSE(d.Entry("902")->button->interactable);
  // A touch on a full room's entry does nothing.
  d.Entry("902")->button->Click();
  // The log line that goes with a join attempt is missing, so the click did not get as far as the
  // network manager.
  EXPECT_EQ(d.Count("Trying to join room 902"), 0);

  // Someone takes the last place in 900 before this device hears of it, and the touch lands.
  AddJoiner("900", /*stepDevices=*/false);
  // Its button is still enabled because the device has not run a frame since the room filled, and
  // that is the stale state this part needs.
  button_for_invite_system& entry = *d.Entry("900");
  ASSERT_TRUE(entry.button->interactable);
  entry.button->Click();
  // The refusal comes from the server, so the text appears some frames after the click.
  ASSERT_TRUE(Until([&] { return d.List().ui_join_notice->text == "Room 900 has just filled up."; }))
      << d.List().ui_join_notice->text;
  // The network manager shows its general notice for a refused join as well; the list adds the
  // precise reason in its own text.
  EXPECT_EQ(d.notices, (std::vector<std::string>{"Wrong Code? No Room found!"}));
  // By now the entry has caught up with the room, without another refresh.
  EXPECT_EQ(entry.buttontext->text, "900 2/2 full");
  // A refused join leaves the device in the menu and in the lobby, so another room can be tried at
  // once.
  EXPECT_EQ(d.Scene(), kMainMenuScene);
  EXPECT_TRUE(d.Client().InLobby());
}

TEST_F(RoomList, TheUnseenInvitationMarkShowsUntilTheListIsBuilt) {
  ListDevice& d = AddDevice("Anna");
  GPInvitationHandler& handler = GPInvitationHandler::Instance(d.engine());
  // Repeated calls for one engine have to return the same object, or a flag set here would not be
  // the one the list reads.
  EXPECT_EQ(&GPInvitationHandler::Instance(d.engine()), &handler);
  d.Step();
  EXPECT_FALSE(d.List().ui_inv_notice->ActiveSelf());
  handler.HasUnseenInvitations = true;
  // The mark follows the flag when a frame runs, not at the moment the flag is set.
  d.Step();
  EXPECT_TRUE(d.List().ui_inv_notice->ActiveSelf());
  // Building the list counts as having seen the invitations and clears the flag; the frame after
  // it takes the mark away.
  d.List().toggleInviteMenu();
  d.Step();
  EXPECT_FALSE(handler.HasUnseenInvitations);
  EXPECT_FALSE(d.List().ui_inv_notice->ActiveSelf());

  // Set beforehand so that the check below shows Activate taking the popup down. Activating alone
  // does not turn on automatic acceptance.
  handler.InvitationPopupVisible = true;
  handler.Activate();
  EXPECT_TRUE(handler.IsActive);
  EXPECT_FALSE(handler.InvitationPopupVisible);
  EXPECT_FALSE(handler.ShouldAutoAccept());
}

}  // namespace
}  // namespace mb
