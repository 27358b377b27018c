// The desktop client's frame time through a three-run combo with every effect on screen: the
// banners, charge glows and removal flashes, point tokens with their trails and end bursts,
// smoke puffs, the jiggling score panel, the pulsing halo and the drifting, bobbing scenery.
// 1080 x 1920 in a shown window, SDL's software renderer, fixed 1/60 s steps; every frame from the first run's
// banner until the turn has passed and the last token, burst and puff of the combo have gone
// is timed (the trail dots still shrinking then). Target median 4 ms. The window keeps the last
// frame and only what changed is drawn again, as in the game; kept:0 draws every frame whole.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "events/GameEventHandler.h"
#include "support/ClientCascade.h"
#include "support/LiveObjects.h"

namespace {

void CascadeFrame(benchmark::State& state) {
  mb::test::ClientCascade client;
  std::string error;
  if (!client.Open(1080, 1920, error, true)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  // Argument 0 draws every frame whole: the yardstick of keeping the last frame.
  client.app->Renderer().Canvas().SetKeep(state.range(0) != 0);
  state.SetLabel(client.app->RendererName() + (state.range(0) != 0 ? "" : ", drawn whole"));
  std::vector<double> redrawn;
  std::vector<double> frames;
  int mostItems = 0;
  for (auto _ : state) {
    state.PauseTiming();
    client.Restart();
    mb::Engine& engine = *client.engine;
    const mb::SinglePlayerScene& scene = client.scene;
    auto* events = scene.events;
    // The turn banner and the turn clock first: the combo starts with its first run's banner.
    for (int i = 0; i < 60 * 60 && (events->GameEvents.empty() || events->GameEvents.front().EventType != 0); ++i) {
      client.Frame();
    }
    state.ResumeTiming();
    double total = 0.0;
    for (int i = 0; i < 60 * 60; ++i) {
      const auto start = std::chrono::steady_clock::now();
      client.Frame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      frames.push_back(ms);
      redrawn.push_back(client.app->Renderer().Canvas().RedrawnShare());
      total += ms;
      mostItems = std::max(mostItems, client.app->Renderer().ItemsDrawn());
      // Over once the turn has passed on and the last token, burst and puff have gone.
      const bool over = scene.match->LocalPlayerPoints >= mb::test::kCascadePoints && !scene.match->MyTurn &&
                        mb::test::CountLive(engine, "PointToken") == 0 && mb::test::CountLive(engine, "PointBurst") == 0 &&
                        mb::test::CountLive(engine, "Smoke") == 0;
      if (over) {
        break;
      }
    }
    state.SetIterationTime(total / 1000.0);
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["frame_median_ms"] = frames[frames.size() / 2];
    state.counters["frame_p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["frame_max_ms"] = frames.back();
    state.counters["frames"] = static_cast<double>(frames.size());
  }
  state.counters["items_drawn_most"] = mostItems;
  std::sort(redrawn.begin(), redrawn.end());
  if (!redrawn.empty()) {
    state.counters["redrawn_share_median"] = redrawn[redrawn.size() / 2];
  }
}
BENCHMARK(CascadeFrame)->ArgName("kept")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(false);

}  // namespace
