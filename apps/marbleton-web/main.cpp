// marbleton in a browser: the desktop client's SDL front end on a canvas, its frame run from the
// browser's animation frame, its settings in IndexedDB and its link to the room server a
// WebSocket to the host the page came from. page.js mounts the settings folder before main runs
// and bridges the phone's keyboard; the game code is the desktop's.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PageOptions.h"
#include "PageProbe.h"
#include "diagnostics/Diagnostics.h"
#include "engine/Engine.h"
#include "engine/FileSettingsStore.h"
#include "net/BrowserSocketTransport.h"
#include "net/RoomClient.h"
#include "platform/sdl/ForwardingAudio.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/audio/OpenALAudio.h"
#include "profile/LocalGameServices.h"
#include "scenes/ClientStart.h"

namespace mb {
namespace {

constexpr const char* kSettingsFolder = "/settings";  // page.js mounts IndexedDB there
constexpr const char* kAssetFolder = "/assets";

// The file store, telling the page when IndexedDB needs the new file: the store writes the
// file through on every change, the browser keeps it only once the folder is synced.
class PageSettingsStore : public FileSettingsStore {
 public:
  PageSettingsStore() : FileSettingsStore(kSettingsFolder) {}
  void DeleteKey(const std::string& key) override { FileSettingsStore::DeleteKey(key), changed_ = true; }
  void DeleteAll() override { FileSettingsStore::DeleteAll(), changed_ = true; }
  void Save() override { FileSettingsStore::Save(), changed_ = true; }
  // Syncs the folder to IndexedDB when anything changed since the last call.
  void SyncIfChanged() {
    if (changed_) {
      changed_ = false;
      EM_ASM(if (Module.syncSettings) Module.syncSettings(););
    }
  }

 protected:
  void Put(const std::string& key, SettingValue value) override {
    FileSettingsStore::Put(key, std::move(value));
    changed_ = true;
  }

 private:
  bool changed_ = false;
};

struct Page {
  std::unique_ptr<SdlApp> app;
  std::unique_ptr<PageSettingsStore> settings;
  std::unique_ptr<LocalGameServices> services;
  std::unique_ptr<ForwardingAudio> audio;
  std::unique_ptr<IAudioDevice> speakers;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PageProbe> probe;
  int stepsPerFrame = 1;
};

Page* thePage = nullptr;

std::string PageAddressPart(const char* script) {
  const char* text = emscripten_run_script_string(script);
  return text ? text : "";
}

std::shared_ptr<IMultiplayerClient> PageClient(const PageOptions& options) {
  std::string host = options.serverHost.empty() ? PageAddressPart("location.hostname") : options.serverHost;
  if (host.empty()) {
    host = "127.0.0.1";
  }
  std::uint16_t port = options.serverPort;
  if (port == 0) {
    const std::string pagePort = PageAddressPart("location.port");
    port = static_cast<std::uint16_t>(pagePort.empty() ? 80 : std::atoi(pagePort.c_str()));
  }
  return std::make_unique<RoomClient>(std::make_unique<BrowserSocketTransport>(options.serverPath), host, port);
}

void Frame(void* data) {
  Page& page = *static_cast<Page*>(data);
  const double start = emscripten_get_now();
  // Fast-forward takes whole fixed steps, each with its own events, so a tap still counts once.
  for (int step = 1; step < page.stepsPerFrame; ++step) {
    page.app->PollEvents();
    page.app->StepWithoutDrawing(*page.engine);
  }
  page.app->Frame(*page.engine);
  page.settings->SyncIfChanged();
  page.probe->AfterFrame(emscripten_get_now() - start, page.app->Box());
  if (page.probe->Frames() == 1) {
    EM_ASM(Module.firstFrameMs = performance.now(););  // since the page began to load
  }
}

bool Open(Page& page, const PageOptions& options) {
  SdlAppOptions windowOptions;
  // The canvas's size is the page's business (page.js sizes it to the screen).
  windowOptions.windowWidth = 450;
  windowOptions.windowHeight = 800;
  windowOptions.fixedStep = options.stepsPerFrame > 1;
  page.stepsPerFrame = options.stepsPerFrame;
  std::string error;
  page.app = SdlApp::Open(windowOptions, error);
  if (!page.app) {
    std::fprintf(stderr, "marbleton: cannot open the canvas: %s\n", error.c_str());
    return false;
  }
  page.settings = std::make_unique<PageSettingsStore>();
  page.services = std::make_unique<LocalGameServices>(*page.settings);
  page.audio = std::make_unique<ForwardingAudio>(kAssetFolder);
  page.engine = std::make_unique<Engine>(
      EngineDevices{page.audio.get(), &page.app->Input(), &page.app->Platform(), page.settings.get(), page.services.get()},
      options.seed ? *options.seed : SeedFromClock());
  AddDiagnostics(*page.engine, DiagnosticsOptions{false});
  page.engine->Log().SetStandardErrorSink(true);  // the browser's console shows it
  page.settings->AttachLog(page.engine->Log());
  page.audio->Silent().SetClock(&page.engine->Time());
  if (!options.mute) {
    // The browser keeps the sound suspended until the first touch; page.js resumes it then.
    page.speakers = CreateOpenALAudio(kAssetFolder, page.engine->Log());
    page.audio->SetTarget(page.speakers.get());
  }
  page.probe = std::make_unique<PageProbe>(*page.engine);
  return true;
}

void Start(Page& page, const PageOptions& options) {
  ClientStart start;
  start.scenes.autopilot = options.autopilot;
  SdlApp* app = page.app.get();
  start.scenes.press = [app](Vector2 at) { app->Input().InjectPress(at); };
  start.client = PageClient(options);
  for (const std::string& text : options.presses) {
    ScriptedPress press;
    if (ParseScriptedPress(text, press)) {
      start.presses.push_back(press);
    }
  }
  start.scene = options.scene.value_or(kStartUpScene);
  StartClient(*page.engine, std::move(start));
}

// Text and keys from the page's own text box (the phone's keyboard) arrive as SDL's events,
// so they reach the focused field the way the desktop's keyboard does.
void PushKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.state = SDL_PRESSED;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

}  // namespace
}  // namespace mb

extern "C" {

EMSCRIPTEN_KEEPALIVE void marbleton_web_type(const char* text) {
  if (!text) {
    return;
  }
  // SDL's text event holds up to 31 bytes; longer text goes in pieces cut between characters.
  std::string rest = text;
  while (!rest.empty()) {
    std::size_t take = std::min<std::size_t>(rest.size(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (take < rest.size() && take > 0 && (static_cast<unsigned char>(rest[take]) & 0xC0) == 0x80) {
      --take;
    }
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_memcpy(event.text.text, rest.data(), take);
    SDL_PushEvent(&event);
    rest.erase(0, take);
  }
}

// 8 backspace, 13 enter.
EMSCRIPTEN_KEEPALIVE void marbleton_web_key(int key) {
  if (key == 8) {
    mb::PushKey(SDLK_BACKSPACE);
  } else if (key == 13) {
    mb::PushKey(SDLK_RETURN);
  }
}

EMSCRIPTEN_KEEPALIVE const char* marbleton_web_report() {
  static std::string report;
  report = mb::thePage ? mb::thePage->probe->Report() : "{}";
  return report.c_str();
}

EMSCRIPTEN_KEEPALIVE int marbleton_web_text_focused() { return mb::thePage && mb::thePage->probe->TextFieldFocused() ? 1 : 0; }

}  // extern "C"

int main() {
  const mb::PageOptions options = mb::ParsePageOptions(mb::PageAddressPart("location.search"));
  auto* page = new mb::Page();  // lives as long as the page
  if (!mb::Open(*page, options)) {
    return 1;
  }
  mb::Start(*page, options);
  mb::thePage = page;
  emscripten_set_main_loop_arg(mb::Frame, page, 0, 1);
  return 0;
}
