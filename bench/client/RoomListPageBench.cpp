// The friends-game room list page of the desktop client while a server lists an enormous number
// of rooms (a hostile or mistaken directory): 1080 x 1920 in a shown window, SDL's software
// renderer, fixed 1/60 s steps, reached through the menu's buttons. Every frame from the page's
// opening is timed, the refresh pressed as soon as its lock lets go (the list taken in again
// every two seconds) and "More" every tenth frame, so the worst frames are in the figures;
// changed_median_ms is the median of those refresh and page-turn frames. Target median 4 ms
// with 50 000 rooms sent; rooms:6 is the yardstick of a page with a handful of rooms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "net/RoomClient.h"
#include "online/NetworkManager.h"
#include "online/RoomFlood.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlApp.h"
#include "profile/GameStatistics.h"
#include "scenes/ClientStart.h"
#include "scenes/MenuScenes.h"

namespace {

namespace n = mb::menu_names;

class RoomListClient {
 public:
  RoomListClient(std::size_t rooms, std::string& error) {
    mb::SdlAppOptions options;
    options.windowWidth = 1080;
    options.windowHeight = 1920;
    options.fixedStep = true;
    options.vsync = false;
    options.softwareRenderer = true;
    app = mb::SdlApp::Open(options, error);
    if (!app) return;
    settings.SetString(mb::kPlayerNameKey, "Ann");
    engine = std::make_unique<mb::Engine>(mb::EngineDevices{&audio, &app->Input(), &app->Platform(), &settings}, 21);
    engine->Log().SetStandardErrorSink(false);
    audio.SetClock(&engine->Time());
    mb::ClientStart start;
    start.client = std::make_shared<mb::RoomClient>(std::make_unique<mb::testing::RoomFlood>(rooms), "127.0.0.1", 7777);
    start.scene = mb::kMainMenuScene;
    mb::StartClient(*engine, std::move(start));
  }

  void Frame() { app->Frame(*engine); }

  mb::UIButton* Shown(const char* name) {
    mb::GameObject* object = engine->World().Find(name);
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    auto* button = object->GetComponent<mb::UIButton>();
    return button && button->interactable ? button : nullptr;
  }

  // Presses the named button once it is shown and usable; false if it never is.
  bool Press(const char* name) {
    for (int frame = 0; frame < 600; ++frame) {
      if (mb::UIButton* button = Shown(name)) {
        button->Click();
        Frame();
        return true;
      }
      Frame();
    }
    return false;
  }

  mb::HeadlessAudio audio;
  mb::MemorySettingsStore settings;
  std::unique_ptr<mb::SdlApp> app;
  std::unique_ptr<mb::Engine> engine;
};

void RoomListPageFrame(benchmark::State& state) {
  const auto rooms = static_cast<std::size_t>(state.range(0));
  std::string error;
  RoomListClient client(rooms, error);
  if (!client.app) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  state.SetLabel(client.app->RendererName());
  for (const char* button : {n::kPlay, n::kWithFriend, n::kRoomList}) {
    if (!client.Press(button)) {
      state.SkipWithError((std::string(button) + " never usable").c_str());
      return;
    }
  }
  std::vector<double> frames;
  std::vector<double> changed;  // frames with a refresh or a page turn
  long frame = 0;
  for (auto _ : state) {
    bool change = false;
    if (mb::UIButton* refresh = client.Shown(n::kRefreshRooms)) {
      refresh->Click();
      change = true;
    }
    if (++frame % 10 == 0) {
      if (mb::UIButton* more = client.Shown(n::kMoreRooms)) {
        more->Click();
        change = true;
      }
    }
    const auto start = std::chrono::steady_clock::now();
    client.Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000.0);
    if (change) changed.push_back(seconds * 1000.0);
  }
  std::sort(frames.begin(), frames.end());
  std::sort(changed.begin(), changed.end());
  if (!frames.empty()) {
    state.counters["frame_median_ms"] = frames[frames.size() / 2];
    state.counters["frame_p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["frame_max_ms"] = frames.back();
  }
  if (!changed.empty()) state.counters["changed_median_ms"] = changed[changed.size() / 2];
  state.counters["rooms_sent"] = static_cast<double>(rooms);
}
BENCHMARK(RoomListPageFrame)->ArgName("rooms")->Arg(6)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600)
    ->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace
