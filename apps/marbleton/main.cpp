// marbleton: the game in a desktop window. Starts with the start-up scene (the name on the
// first run, then the main menu) or the scene given on the command line.

#include <cstdio>
#include <memory>

#include "AppOptions.h"
#include "AssetFolder.h"
#include "diagnostics/Diagnostics.h"
#include "engine/Engine.h"
#include "engine/FileSettingsStore.h"
#include "platform/sdl/ForwardingAudio.h"
#include "platform/sdl/SdlApp.h"
#ifdef MARBLETON_HAS_AUDIO
#include "platform/sdl/audio/OpenALAudio.h"
#endif
#ifdef MARBLETON_HAS_DIAGNOSTICS_GUI
#include "diagnostics/imgui/ImGuiDiagnostics.h"
#endif
#include "profile/LocalGameServices.h"
#include "net/EnetMultiplayerClient.h"
#include "scenes/ClientStart.h"

int main(int argc, char** argv) {
  mb::AppOptions options;
  if (auto exitCode = mb::ParseAppOptions(argc, argv, options)) {
    return *exitCode;
  }
  std::vector<mb::ScriptedPress> presses;
  for (const std::string& text : options.presses) {
    mb::ScriptedPress press;
    if (!mb::ParseScriptedPress(text, press)) {
      std::fprintf(stderr, "marbleton: --press wants NAME or NAME@SECONDS; got '%s'\n", text.c_str());
      return 2;
    }
    presses.push_back(press);
  }
  mb::SdlAppOptions windowOptions;
  windowOptions.windowWidth = options.windowWidth;
  windowOptions.windowHeight = options.windowHeight;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.fixedStep = options.fixedStep;
  windowOptions.softwareRenderer = options.software;
  // A scripted run of a fixed number of fixed steps goes as fast as it can.
  windowOptions.vsync = !(options.fixedStep && options.frames > 0);
  std::string error;
  auto app = mb::SdlApp::Open(windowOptions, error);
  if (!app) {
    std::fprintf(stderr, "marbleton: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  // Without a font every label, score and button text would be blank.
  if (!app->Renderer().Texts().HasFont()) {
    std::fprintf(stderr, "marbleton: no usable font: DejaVu Sans was not found through fontconfig "
                         "(install the fonts-dejavu-core package)\n");
    return 1;
  }

  mb::FileSettingsStore settings(options.configDir.empty() ? mb::FileSettingsStore::DefaultFolder()
                                                           : std::filesystem::path(options.configDir));
  mb::LocalGameServices services(settings);
  const std::filesystem::path assets = mb::FindAssetFolder();
  mb::ForwardingAudio audio(assets);
  mb::Engine engine(mb::EngineDevices{&audio, &app->Input(), &app->Platform(), &settings, &services},
                    options.seed ? *options.seed : mb::SeedFromClock());
#ifdef MARBLETON_HAS_DIAGNOSTICS_GUI
  mb::LendDiagnosticsGui(engine, mb::CreateImGuiDiagnostics());
#endif
  mb::AddDiagnostics(engine, mb::DiagnosticsOptions{options.console});
  settings.AttachLog(engine.Log());
  audio.Silent().SetClock(&engine.Time());
  // With --mute, or without a sound device, clips are still loaded and timed, only silent.
  std::unique_ptr<mb::IAudioDevice> speakers;
#ifdef MARBLETON_HAS_AUDIO
  if (!options.mute) {
    speakers = mb::CreateOpenALAudio(assets.string(), engine.Log());
    audio.SetTarget(speakers.get());
  }
#endif
  app->Platform().SetKeepScreenAwake(true);

  mb::ClientStart start;
  start.scenes.autopilot = options.autopilot;
  start.scenes.press = [&app](mb::Vector2 at) { app->Input().InjectPress(at); };
  start.client = mb::CreateEnetMultiplayerClient(options.serverHost, options.serverPort);
  start.presses = std::move(presses);
  start.scene = options.scene;
  mb::StartClient(engine, std::move(start));

  for (long frame = 1;; ++frame) {
    const bool last = options.frames > 0 && frame >= options.frames;
    app->PollEvents();
    app->StepAndDraw(engine);
    if (last && !options.screenshot.empty() && !app->SaveScreenshot(options.screenshot, error)) {
      std::fprintf(stderr, "marbleton: cannot write screenshot %s: %s\n", options.screenshot.c_str(), error.c_str());
      return 1;
    }
    app->Present();
    if (last || app->Platform().QuitRequested() || app->Closed()) {
      break;
    }
  }
  settings.Save();
  // Every player stops its voice while the sound device is still there.
  engine.World().DestroyAllButPersistent();
  audio.SetTarget(nullptr);
  return 0;
}
