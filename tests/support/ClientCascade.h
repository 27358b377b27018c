#pragma once
// The cascade scene (support/CascadeStage.h) drawn by the desktop client: a window (hidden unless
// asked, as tests only read it back) with SDL's software renderer on fixed 1/60 s steps, an engine on its devices with silent sound.
// Needs a display (support/XvfbServer.h).

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlApp.h"
#include "support/CascadeStage.h"

namespace mb::test {

class ClientCascade {
 public:
  // Opens the window and stages the cascade, its first frame drawn; false with a reason when
  // there is no window.
  // A shown window costs more to present, as the display server draws it: the frame benchmark
  // shows it, as a player would.
  bool Open(int width, int height, std::string& error, bool shown = false) {
    SdlAppOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.fixedStep = true;
    options.softwareRenderer = true;
    options.vsync = false;
    options.hidden = !shown;
    app = SdlApp::Open(options, error);
    if (!app) {
      return false;
    }
    Restart();
    return true;
  }

  // A fresh engine with the cascade staged and started, in the same window.
  void Restart() {
    engine.reset();
    audio = std::make_unique<HeadlessAudio>();
    engine = std::make_unique<Engine>(EngineDevices{audio.get(), &app->Input(), &app->Platform(), &settings}, 46);
    engine->Log().SetStandardErrorSink(false);
    audio->SetClock(&engine->Time());
    scene = StageCascade(*engine);
    app->Frame(*engine);
    StartCascade(scene);
  }

  void Frame() { app->Frame(*engine); }

  std::unique_ptr<SdlApp> app;
  std::unique_ptr<HeadlessAudio> audio;
  MemorySettingsStore settings;
  std::unique_ptr<Engine> engine;
  SinglePlayerScene scene;
};

}  // namespace mb::test
