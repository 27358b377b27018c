// In a real SDL window on a private Xvfb display, connected to the real server: both diagnostics
// windows drawn with Dear ImGui over a running match (the console with the connection's log, then
// the traffic window, shown with Left Shift + Tab as SDL key events and fed by the connection's
// real statistics), and the room list reached through the main menu's buttons, where a click on a
// friend's room pairs the two. The pictures go to $MARBLETON_SHOT_DIR when set (the docs keep
// them).

#ifdef MARBLETON_HAS_DIAGNOSTICS_GUI

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ServerProcess.h"
#include "diagnostics/CorvaneDebugConsole.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/NetStatsWindow.h"
#include "diagnostics/imgui/ImGuiDiagnostics.h"
#include "engine/FileSettingsStore.h"
#include "engine/UI.h"
#include "net/EnetMultiplayerClient.h"
#include "online/NetworkManager.h"
#include "online/ui_invites_list_system.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuScenes.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"
#include "support/XvfbServer.h"

namespace mb {
namespace {

void PushKey(SDL_Keycode key, SDL_Scancode code, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = code;
  SDL_PushEvent(&event);
}

// Share of the rectangle's pixels darker than the match ever paints its upper screen.
double DarkShare(const std::string& file, SDL_Rect area) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return -1.0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  int dark = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(value, s->format, &r, &g, &b);
      dark += r + g + b < 3 * 90 ? 1 : 0;
    }
  }
  SDL_FreeSurface(s);
  return static_cast<double>(dark) / (area.w * area.h);
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.Start(error)) << error;
    ASSERT_TRUE(server.Running()) << server.Log();
    app = SdlApp::Open(test::TestWindowOptions(540, 960), error);
    ASSERT_TRUE(app) << error;
    settings = std::make_unique<FileSettingsStore>(folder.Path() / "config");
    engine = std::make_unique<Engine>(EngineDevices{&audio, &app->Input(), &app->Platform(), settings.get()}, 5);
    engine->Log().SetStandardErrorSink(false);
    audio.SetClock(&engine->Time());
    LendDiagnosticsGui(*engine, CreateImGuiDiagnostics());
    diagnostics = AddDiagnostics(*engine, DiagnosticsOptions{true});

    LendMultiplayerClient(*engine, std::shared_ptr<IMultiplayerClient>(CreateEnetMultiplayerClient("127.0.0.1", server.Port())));
    GameObject& start = engine->World().Create("NetworkManager");
    auto& network = start.AddComponent<NetworkManager>();
    network.localPlayerName = "Anna";
    network.Connect();
    GameSceneOptions scenes;
    scenes.autopilot = 0.6f;
    scenes.press = [this](Vector2 at) { app->Input().InjectPress(at); };
    RegisterGameScenes(*engine, scenes);
    engine->Scenes().RegisterScene(kMainMenuScene, SceneName(kMainMenuScene), BuildMainMenuScene);
    engine->Scenes().RegisterScene(kOnlineGameScene, "OnlineGame", [](Engine& e) { e.World().Create("GameHandler"); });
  }

  void Load(int scene) {
    engine->Scenes().LoadScene(scene);
    engine->Scenes().EndOfFrame();
  }

  // A left click at a point of the 1080 x 1920 overlay, as the window's mouse would give it.
  void ClickOverlay(Vector3 at) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = static_cast<int>(at.x * 0.5f);
    event.button.y = static_cast<int>((1920.0f - at.y) * 0.5f);
    SDL_PushEvent(&event);
    Frames(1);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    Frames(1);
  }

  // Clicks a button of the menu by its name, once it is shown and usable.
  void ClickButton(const char* name) {
    GameObject* object = nullptr;
    for (int i = 0; i < 2000; ++i, Frames(1)) {
      object = engine->World().Find(name);
      if (object && object->ActiveInHierarchy() && object->GetComponent<UIButton>()->interactable) break;
    }
    ASSERT_TRUE(object && object->ActiveInHierarchy()) << name << " is not shown";
    ClickOverlay(object->transform.Position());
  }

  // A friend's room opens in the lobby and closes again, now and then, while frames run.
  void Frames(int n) {
    for (int i = 0; i < n; ++i, ++frame) {
      if (blinkingFriend && frame % 90 == 10) friendRoom = (frame / 90) % 2 == 0;
      Friend();
      app->PollEvents();
      app->StepAndDraw(*engine);
      app->Present();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void Friend() {
    for (auto& c : others) c->Service();
    friendClient->Service();
    if (friendClient->State() == ClientState::Disconnected) friendClient->Connect(kGameVersion);
    if (friendClient->State() == ClientState::ConnectedToMaster) friendClient->JoinLobby(kFriendsLobby);
    if (friendRoom && friendClient->InLobby()) friendClient->CreateRoom("512", RoomOptions{});
    if (!friendRoom && friendClient->InRoom()) friendClient->LeaveRoom();
  }

  bool FriendListed(const std::string& room) {
    const auto& rooms = NetworkManager::Instance(*engine)->Client()->RoomList();
    return std::any_of(rooms.begin(), rooms.end(), [&](const RoomInfo& r) { return r.Name == room && r.PlayerCount == 1; });
  }
  bool FullRoomListed() {
    const auto& rooms = NetworkManager::Instance(*engine)->Client()->RoomList();
    return std::any_of(rooms.begin(), rooms.end(), [](const RoomInfo& r) { return r.Name == "31337" && r.PlayerCount == 2; });
  }

  std::string Shot(const char* name) {
    const char* dir = std::getenv("MARBLETON_SHOT_DIR");
    const std::string file = (dir && *dir ? std::filesystem::path(dir) : folder.Path()) / name;
    std::string error;
    EXPECT_TRUE(app->SaveScreenshot(file, error)) << error;
    return file;
  }

  test::XvfbServer display;
  test::TempFolder folder;
  ServerProcess server{MARBLETON_SERVER_BIN, {}, "info"};
  std::unique_ptr<RoomClient> friendClient = CreateEnetMultiplayerClient("127.0.0.1", server.Port());
  std::vector<std::unique_ptr<RoomClient>> others;
  std::unique_ptr<SdlApp> app;
  HeadlessAudio audio;
  std::unique_ptr<FileSettingsStore> settings;
  std::unique_ptr<Engine> engine;
  Diagnostics diagnostics;
  ui_invites_list_system* list = nullptr;
  long frame = 0;
  bool friendRoom = false;
  bool blinkingFriend = true;
};

TEST_F(Pictures, TheConsoleAndThenTheTrafficWindowOverAMatch) {
  Load(4);
  list = &engine->World().Create("RoomList").AddComponent<ui_invites_list_system>();
  engine->World().DontDestroyOnLoad(list->gameObject());
  Frames(200);
  list->button_refresh();
  Frames(400);
  list->button_refresh();
  Frames(100);
  ASSERT_TRUE(diagnostics.console);
  EXPECT_GE(diagnostics.console->Output.size(), 4u);
  const std::string console = Shot("console-over-match.png");
  EXPECT_GT(DarkShare(console, {20, 700, 500, 240}), 0.5) << "the console's box fills the lower third";

  // The console steps aside; Left Shift + Tab brings up the traffic window with both sections.
  diagnostics.console->enabled = false;
  NetStatsWindow& window = *diagnostics.netStats;
  window.healthStatsVisible = true;
  window.trafficStatsOn = true;
  window.buttonsOn = true;
  ASSERT_FALSE(window.statsWindowOn);
  PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true);
  PushKey(SDLK_TAB, SDL_SCANCODE_TAB, true);
  Frames(1);
  PushKey(SDLK_TAB, SDL_SCANCODE_TAB, false);
  PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
  Frames(240);
  ASSERT_TRUE(window.statsWindowOn);
  // The friend's blinking room keeps the lobby sending updates; a loaded machine may need longer
  // than those frames to count them, so wait, bounded. Whether anything goes out after the switch
  // is turned on depends on how far the connection had got, so only incoming traffic is counted
  // here; the exact figures of a scripted exchange are checked in the window's own test.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (window.Client()->GetTrafficStats().MessagesIn <= 2 && std::chrono::steady_clock::now() < giveUp) Frames(10);
  EXPECT_GT(window.Client()->GetTrafficStats().MessagesIn, 2);
  const std::string traffic = Shot("traffic-over-match.png");
  EXPECT_GT(DarkShare(traffic, {static_cast<int>(window.statsRect.x) + 4, 104, 190, 120}), 0.5)
      << "the traffic window sits at the right edge";
}

TEST_F(Pictures, TheRoomListReachedFromTheMainMenuJoinsAFriendsRoomWithAClick) {
  Load(kMainMenuScene);
  diagnostics.console->enabled = false;
  // Two more players fill a room of their own, so the list shows a full one beside the friend's.
  for (int i = 0; i < 2; ++i) {
    others.push_back(CreateEnetMultiplayerClient("127.0.0.1", server.Port()));
    ASSERT_TRUE(others.back()->Connect(kGameVersion));
  }
  friendRoom = true;
  blinkingFriend = false;
  friendClient->SetNickName("Bea");
  bool fullRoomAsked = false;
  for (int i = 0; i < 2000 && !(FriendListed("512") && FullRoomListed()); ++i) {
    Frames(1);
    if (!fullRoomAsked && others[0]->State() == ClientState::ConnectedToMaster && others[1]->IsConnectedAndReady()) {
      others[0]->JoinLobby(kFriendsLobby);
      fullRoomAsked = true;
    }
    if (others[0]->InLobby() && !others[0]->InRoom()) others[0]->CreateRoom("31337", RoomOptions{});
    if (others[0]->InRoom() && !others[1]->InRoom() && others[1]->State() != ClientState::Joining) others[1]->JoinRoom("31337");
  }
  ASSERT_TRUE(FriendListed("512") && FullRoomListed());

  // The way a player goes: Play, With a friend, Friends' rooms.
  ClickButton(menu_names::kPlay);
  ClickButton(menu_names::kWithFriend);
  ClickButton(menu_names::kRoomList);
  Frames(150);
  list = engine->World().FindObjectOfType<ui_invites_list_system>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(engine->World().Find(menu_names::kRoomListPage)->ActiveInHierarchy());
  ASSERT_EQ(list->listinvites.size(), 2u);
  button_for_invite_system* friendEntry = nullptr;
  for (auto& entry : list->listinvites) {
    if (entry && entry->inviteID == "512") friendEntry = entry.get();
  }
  ASSERT_NE(friendEntry, nullptr);
  EXPECT_EQ(friendEntry->buttontext->text, "512 1/2");
  EXPECT_EQ(list->listinvites[0]->buttontext->text == "31337 2/2 full" ||
                list->listinvites[1]->buttontext->text == "31337 2/2 full",
            true);
  EXPECT_TRUE(std::filesystem::file_size(Shot("room-list-from-menu.png")) > 0);

  ClickOverlay(friendEntry->gameObject().transform.Position());
  for (int i = 0; i < 2000 && engine->Scenes().ActiveSceneIndex() != kOnlineGameScene; ++i) Frames(1);
  EXPECT_EQ(engine->Scenes().ActiveSceneIndex(), kOnlineGameScene);
  EXPECT_EQ(NetworkManager::Instance(*engine)->OpponentPlayer.NickName, "Bea");
  EXPECT_TRUE(NetworkManager::Instance(*engine)->PlayerSetupDone);
}

}  // namespace
}  // namespace mb

#endif
