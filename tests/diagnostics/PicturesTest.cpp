// Both diagnostics windows drawn with Dear ImGui over a running match, in a real SDL window on a
// private Xvfb display: the console with the log of a connection to the real server, then the
// traffic window, shown with Left Shift + Tab pressed as SDL key events, fed by the connection's
// real statistics. The pictures go to $MARBLETON_SHOT_DIR when set (the docs keep them).

#ifdef MARBLETON_HAS_DIAGNOSTICS_GUI

#include <gtest/gtest.h>

#include <SDL_image.h>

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
#include "net/RoomClient.h"
#include "online/NetworkManager.h"
#include "online/ui_invites_list_system.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/GameScenes.h"
#include "support/TempFolder.h"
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
    SdlAppOptions options;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.fixedStep = true;
    options.vsync = false;
    options.softwareRenderer = true;
    app = SdlApp::Open(options, error);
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
    list = &engine->World().Create("RoomList").AddComponent<ui_invites_list_system>();
    engine->World().DontDestroyOnLoad(list->gameObject());

    GameSceneOptions scenes;
    scenes.autopilot = 0.6f;
    scenes.press = [this](Vector2 at) { app->Input().InjectPress(at); };
    RegisterGameScenes(*engine, scenes);
    engine->Scenes().LoadScene(4);
    engine->Scenes().EndOfFrame();
  }

  // A friend's room opens in the lobby and closes again, now and then, while frames run.
  void Frames(int n) {
    for (int i = 0; i < n; ++i, ++frame) {
      if (frame % 90 == 10) friendRoom = (frame / 90) % 2 == 0;
      Friend();
      app->PollEvents();
      app->StepAndDraw(*engine);
      app->Present();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void Friend() {
    friendClient->Service();
    if (friendClient->State() == ClientState::Disconnected) friendClient->Connect(kGameVersion);
    if (friendClient->State() == ClientState::ConnectedToMaster) friendClient->JoinLobby(kFriendsLobby);
    if (friendRoom && friendClient->InLobby()) friendClient->CreateRoom("512", RoomOptions{});
    if (!friendRoom && friendClient->InRoom()) friendClient->LeaveRoom();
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
  std::unique_ptr<SdlApp> app;
  HeadlessAudio audio;
  std::unique_ptr<FileSettingsStore> settings;
  std::unique_ptr<Engine> engine;
  Diagnostics diagnostics;
  ui_invites_list_system* list = nullptr;
  long frame = 0;
  bool friendRoom = false;
};

TEST_F(Pictures, TheConsoleAndThenTheTrafficWindowOverAMatch) {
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
  const TrafficStats stats = window.Client()->GetTrafficStats();
  EXPECT_GT(stats.MessagesIn, 2);
  EXPECT_GT(stats.MessagesOut, 1);
  const std::string traffic = Shot("traffic-over-match.png");
  EXPECT_GT(DarkShare(traffic, {static_cast<int>(window.statsRect.x) + 4, 104, 190, 120}), 0.5)
      << "the traffic window sits at the right edge";
}

}  // namespace
}  // namespace mb

#endif
