// The desktop client at full size: one whole frame (events, the engine's update, drawing and
// presenting) of a busy single-player match at 1080 x 1920 with SDL's software renderer, timed
// only in frames where a cleared run is being shown (banner, charge glows, point tokens, score
// counting); target median 4 ms. The window keeps the last frame and only what changed is drawn
// again, as in the game; kept:0 draws every frame whole. And resident memory after 10 minutes of autopilot play
// against after the first minute (fixed 1/60 s steps, match after match); target within 2 MB.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "events/GameEventHandler.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/GameScenes.h"
#include "scenes/SinglePlayerScene.h"
#include "support/XvfbServer.h"

namespace {

// Resident set size of this process in kB.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

// The client with an autopilot match running, the computer opponent at medium strength.
class ClientMatch {
 public:
  explicit ClientMatch(std::string& error) {
    mb::SdlAppOptions options;
    options.windowWidth = 1080;
    options.windowHeight = 1920;
    options.fixedStep = true;
    options.vsync = false;
    options.softwareRenderer = true;
    app = mb::SdlApp::Open(options, error);
    if (!app) {
      return;
    }
    engine = std::make_unique<mb::Engine>(mb::EngineDevices{&audio, &app->Input(), &app->Platform(), &settings}, 21);
    engine->Log().SetStandardErrorSink(false);
    audio.SetClock(&engine->Time());
    mb::GameSceneOptions scenes;
    scenes.autopilot = 0.7f;
    scenes.press = [this](mb::Vector2 at) { app->Input().InjectPress(at); };
    mb::RegisterGameScenes(*engine, scenes);
    engine->Scenes().LoadScene(mb::kSinglePlayerScene);
    engine->Scenes().EndOfFrame();
  }

  void Frame() { app->Frame(*engine); }

  // A cleared run (or its combo) is on screen.
  bool Busy() {
    auto* events = engine->World().FindObjectOfType<mb::GameEventHandler>();
    if (!events || events->GameEvents.empty()) {
      return false;
    }
    const int type = events->GameEvents.front().EventType;
    return type == 0 || type == 4;
  }

  mb::HeadlessAudio audio;
  mb::MemorySettingsStore settings;
  std::unique_ptr<mb::SdlApp> app;
  std::unique_ptr<mb::Engine> engine;
};

mb::test::XvfbServer& Display() {
  static mb::test::XvfbServer server;
  return server;
}

void BusyMatchFrame(benchmark::State& state) {
  std::string error;
  ClientMatch client(error);
  if (!client.app) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  // Argument 0 draws every frame whole: the yardstick of keeping the last frame.
  client.app->Renderer().Canvas().SetKeep(state.range(0) != 0);
  state.SetLabel(client.app->RendererName() + (state.range(0) != 0 ? "" : ", drawn whole"));
  long untimed = 0;
  std::vector<double> frames;
  for (auto _ : state) {
    while (!client.Busy() && untimed < 2000000) {
      client.Frame();
      ++untimed;
    }
    const auto start = std::chrono::steady_clock::now();
    client.Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000.0);
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["frame_median_ms"] = frames[frames.size() / 2];
    state.counters["frame_p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["frame_max_ms"] = frames.back();
  }
  state.counters["items_drawn"] = client.app->Renderer().ItemsDrawn();
}
BENCHMARK(BusyMatchFrame)->ArgName("kept")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(5)
    ->ReportAggregatesOnly(false);

void ResidentMemoryOverTenMinutes(benchmark::State& state) {
  std::string error;
  ClientMatch client(error);
  if (!client.app) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  constexpr int kMinute = 60 * 60;  // frames of 1/60 s
  long afterOne = 0;
  long afterTen = 0;
  std::size_t picturesAfterOne = 0;
  std::size_t textsAfterOne = 0;
  for (auto _ : state) {
    for (int frame = 1; frame <= 10 * kMinute; ++frame) {
      client.Frame();
      if (frame == kMinute && std::getenv("MARBLETON_BENCH_CACHE")) {
        for (const auto& key : client.app->Renderer().Sprites().Held()) {
          std::fprintf(stderr, "1min %s\n", key.c_str());
        }
      }
      if (frame == kMinute) {
        afterOne = ResidentKb();
        picturesAfterOne = client.app->Renderer().Sprites().Bytes();
        textsAfterOne = client.app->Renderer().Texts().Bytes();
      }
    }
    afterTen = ResidentKb();
    if (std::getenv("MARBLETON_BENCH_CACHE")) {
      for (const auto& key : client.app->Renderer().Sprites().Held()) {
        std::fprintf(stderr, "10min %s\n", key.c_str());
      }
    }
  }
  state.counters["rss_1min_kB"] = static_cast<double>(afterOne);
  state.counters["rss_10min_kB"] = static_cast<double>(afterTen);
  state.counters["growth_kB"] = static_cast<double>(afterTen - afterOne);
  state.counters["picture_cache_growth_kB"] =
      (static_cast<double>(client.app->Renderer().Sprites().Bytes()) - static_cast<double>(picturesAfterOne)) / 1024.0;
  state.counters["text_cache_growth_kB"] =
      (static_cast<double>(client.app->Renderer().Texts().Bytes()) - static_cast<double>(textsAfterOne)) / 1024.0;
}
BENCHMARK(ResidentMemoryOverTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string error;
  if (!Display().Start(error)) {
    std::fprintf(stderr, "marbleton_bench_client: %s\n", error.c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Display().Stop();
  return 0;
}
