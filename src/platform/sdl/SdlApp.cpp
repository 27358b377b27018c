#include "platform/sdl/SdlApp.h"

#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Engine.h"
#include "platform/sdl/WindowIdentity.h"

#ifdef MARBLETON_HAS_IMGUI
#include "platform/sdl/imgui/ImGuiLayer.h"
#else
namespace mb {
class ImGuiLayer {};  // built without the diagnostics windows (the browser's build)
}  // namespace mb
#endif

namespace mb {

void DefaultWindowSize(int displayWidth, int displayHeight, int& width, int& height) {
  height = std::max(160, displayHeight * 9 / 10);
  width = height * 9 / 16;
  if (width > displayWidth * 9 / 10 && displayWidth > 0) {
    width = std::max(90, displayWidth * 9 / 10);
    height = width * 16 / 9;
  }
}

SdlApp::SdlApp() = default;

namespace {
// Pictures and text are large buffers that come and go as they are drawn and let go. glibc
// raises its threshold for mapping a buffer of its own each time one is freed, so before long
// every picture lives in the heap, whose freed gaps stay resident: over ten minutes of play
// that grew the client by several megabytes. A fixed megabyte keeps the large ones (the
// backdrop, the panels) in mappings that are returned whole when let go.
void KeepLargeBuffersMapped() {
#if defined(__GLIBC__)
  static const bool once = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
  (void)once;
#endif
}
}  // namespace

std::unique_ptr<SdlApp> SdlApp::Open(const SdlAppOptions& options, std::string& error) {
  KeepLargeBuffersMapped();
  NameWindowClass();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // SDL falls back to drawing into memory when it finds no display; a player would see nothing,
  // so that counts as no display unless it was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(wanted && SDL_strcasecmp(wanted, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display found (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)";
    return nullptr;
  }
  std::unique_ptr<SdlApp> app(new SdlApp());
  app->timer_ = FrameTimer(options.fixedStep);
  int width = options.windowWidth;
  int height = options.windowHeight;
  if (width <= 0 || height <= 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
      mode.w = 1080;
      mode.h = 1920;
    }
    DefaultWindowSize(mode.w, mode.h, width, height);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  app->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!app->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  SetWindowIcon(app->window_);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (options.softwareRenderer) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Otherwise SDL shows the software renderer's surface through OpenGL when it can, which
    // under Xvfb is Mesa's slow emulation.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  Uint32 rendererFlags = options.softwareRenderer ? static_cast<Uint32>(SDL_RENDERER_SOFTWARE) : 0u;
  if (options.vsync) {
    rendererFlags |= static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC);
  }
  app->renderer_ = SDL_CreateRenderer(app->window_, -1, rendererFlags);
  if (!app->renderer_) {
    app->renderer_ = SDL_CreateRenderer(app->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!app->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  app->scene_ = std::make_unique<SceneRenderer>(app->renderer_);
#ifdef MARBLETON_HAS_IMGUI
  app->imgui_ = std::make_unique<ImGuiLayer>(app->window_, app->renderer_);
#endif
  app->UpdateView();
  SDL_StartTextInput();
  app->lastCounter_ = SDL_GetPerformanceCounter();
  return app;
}

SdlApp::~SdlApp() {
  imgui_.reset();
  scene_.reset();
  if (renderer_) {
    SDL_DestroyRenderer(renderer_);
  }
  if (window_) {
    SDL_DestroyWindow(window_);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlApp::RendererName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

void SdlApp::UpdateView() {
  int dw = 0;
  int dh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  box_ = Letterbox(static_cast<float>(std::max(1, dw)), static_cast<float>(std::max(1, dh)));
  const Vector2 ratio{ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f,
                      wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f};
  input_.SetView(box_, ratio);
  // SDL gives the software renderer a new window surface on a size change, also to the same
  // size: the kept frame is gone.
  scene_->Canvas().Forget();
}

void SdlApp::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  UpdateView();
}

void SdlApp::PollEvents() {
  input_.BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      closed_ = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      const auto what = event.window.event;
      if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESIZED) {
        UpdateView();
      } else if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED) {
        scene_->Canvas().Forget();  // drawn whole once, in case the window's memory went with it
      }
    }
    if (!ImGuiTakes(event)) {
      input_.HandleEvent(event);
    }
  }
  input_.FinishEvents();
  if (input_.FullscreenToggled()) {
    ToggleFullscreen();
  }
}

void SdlApp::Step(Engine& engine, bool draw) {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const float measured = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                            static_cast<double>(SDL_GetPerformanceFrequency()));
  lastCounter_ = now;
  const float dt = timer_.Next(measured);
  buttons_.Step(engine, input_);
#ifdef MARBLETON_HAS_IMGUI
  imgui_->BeginFrame();
#endif
  engine.Frame(dt, timer_.Smoothed());
  if (draw) {
    scene_->Draw(engine, box_);
  }
#ifdef MARBLETON_HAS_IMGUI
  imgui_->EndFrame();
  overlayDrew_ = imgui_->Drew();
  if (overlayDrew_) {
    scene_->Canvas().Forget();  // its windows cover part of the kept frame
  }
#endif
}

void SdlApp::Present() {
  // The software renderer draws into the window's own surface, and showing it copies all of it
  // to the display: under X, over a millisecond a frame at 1080 x 1920. When the frame kept
  // most of the last one, only the areas it drew again need to go.
  const std::vector<SDL_Rect>* areas = scene_->Canvas().DrawnAreas();
  if (!areas || overlayDrew_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  if (!areas->empty()) {
    SDL_UpdateWindowSurfaceRects(window_, areas->data(), static_cast<int>(areas->size()));
  }
}

bool SdlApp::ImGuiTakes(const SDL_Event& event) {
#ifdef MARBLETON_HAS_IMGUI
  if (!imgui_->ProcessEvent(event)) {
    return false;
  }
  // A window of the diagnostics layer under the pointer keeps presses off the board; keys go
  // to it while it has a text field.
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
      return imgui_->WantsMouse();
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return imgui_->WantsKeyboard();
    default:
      return false;
  }
#else
  (void)event;
  return false;
#endif
}

bool SdlApp::Frame(Engine& engine) {
  PollEvents();
  StepAndDraw(engine);
  Present();
  return !closed_ && !platform_.QuitRequested();
}

bool SdlApp::SaveScreenshot(const std::string& file, std::string& error) {
#ifdef __EMSCRIPTEN__
  // The page takes its screenshots from the canvas; there is no file to write to.
  (void)file;
  error = "screenshots are not written in the browser";
  return false;
#else
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
  if (ok) {
    ok = IMG_SavePNG(surface, file.c_str()) == 0;
  }
  if (!ok) {
    error = SDL_GetError();
  }
  SDL_FreeSurface(surface);
  return ok;
#endif
}

}  // namespace mb
