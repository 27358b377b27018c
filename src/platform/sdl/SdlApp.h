#pragma once
// The desktop front end: one window showing the portrait game screen letterboxed, its input,
// its renderer, and the frame body that a desktop loop (or later a browser's animation frame)
// calls once per frame. The engine is made by the caller with this front end's devices.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/FrameTimer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/OverlayButtons.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlPlatformServices.h"

namespace mb {

class Engine;
class ImGuiLayer;

struct SdlAppOptions {
  int windowWidth = 0;  // 0: the largest 9:16 window within 90 % of the display's height
  int windowHeight = 0;
  bool fullscreen = false;
  bool fixedStep = false;      // 1/60 s frames, so a scripted run repeats exactly
  bool softwareRenderer = false;
  bool vsync = true;
  bool hidden = false;         // tests and benchmarks need no window on screen
  std::string title = "Marbleton";
};

class SdlApp {
 public:
  // Opens the window and renderer; nothing and an error text when there is no display.
  static std::unique_ptr<SdlApp> Open(const SdlAppOptions& options, std::string& error);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  SdlInput& Input() { return input_; }
  SdlPlatformServices& Platform() { return platform_; }
  SceneRenderer& Renderer() { return *scene_; }
  SDL_Window* Window() const { return window_; }
  SDL_Renderer* SdlRenderer() const { return renderer_; }
  const Letterbox& Box() const { return box_; }
  std::string RendererName() const;

  // One frame: events, the overlay's buttons, the engine's step, drawing, presenting. Returns
  // false once the player closed the window or the game asked to quit.
  bool Frame(Engine& engine);
  // The frame's steps apart, for tests and benchmarks that look between them.
  void PollEvents();
  void StepAndDraw(Engine& engine) { Step(engine, true); }
  // A step that draws nothing: fast-forward runs several steps to one drawn frame.
  void StepWithoutDrawing(Engine& engine) { Step(engine, false); }
  // Shows the drawn frame: only what it drew again, when the window kept the rest.
  void Present();
  // The player closed the window.
  bool Closed() const { return closed_; }

  // Writes what the last frame drew (before it was presented) as PNG.
  bool SaveScreenshot(const std::string& file, std::string& error);
  void ToggleFullscreen();
  // Recomputes the fit after the window or its drawable changed size.
  void UpdateView();

 private:
  SdlApp();
  // Lets the diagnostics layer see the event; true when it takes it from the game.
  bool ImGuiTakes(const SDL_Event& event);
  // The overlay's buttons, the engine's step and, when asked, the drawing of the frame.
  void Step(Engine& engine, bool draw);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool overlayDrew_ = false;  // the diagnostics layer drew over this frame
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<ImGuiLayer> imgui_;  // the diagnostics windows, when built in
  SdlInput input_;
  SdlPlatformServices platform_;
  OverlayButtons buttons_;
  FrameTimer timer_;
  Letterbox box_;
  std::uint64_t lastCounter_ = 0;
  bool closed_ = false;
};

// The default window: the largest 9:16 size within 90 % of the display's height (and width).
void DefaultWindowSize(int displayWidth, int displayHeight, int& width, int& height);

}  // namespace mb
