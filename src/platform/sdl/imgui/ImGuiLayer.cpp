/*
 * Wraps one ImGui context together with its SDL backends. ImGui keeps the current context in a
 * global, so the methods that use it select their own first. Events go in through ProcessEvent;
 * each BeginFrame must be followed by the GUI code and then EndFrame, which borrows the game's
 * renderer and puts its scaling back afterwards.
 */
#include "platform/sdl/imgui/ImGuiLayer.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

namespace mb {

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), context_(ImGui::CreateContext()) {
  // CreateContext leaves an already current context in place, so this one is selected before it is
  // set up.
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the diagnostics windows open where the code puts them
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window_);
  ImGui_ImplSDLRenderer_Init(renderer_);
}

// The backends keep their state in the context, so they shut down before it is destroyed.
ImGuiLayer::~ImGuiLayer() {
  MakeCurrent();
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

void ImGuiLayer::MakeCurrent() const { ImGui::SetCurrentContext(context_); }

// ImGui gets the event whether or not it wants it, which keeps its record of keys and buttons
// complete. The answer uses flags that ImGui last updated in NewFrame.
bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
  MakeCurrent();
  ImGui_ImplSDL2_ProcessEvent(&event);
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return WantsMouse();
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      return WantsKeyboard();
    default:
      return false;
  }
}

void ImGuiLayer::BeginFrame() {
  MakeCurrent();
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The platform backend asks OpenGL for the pixel size; the renderer knows it for any driver.
  int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  // The size check avoids dividing by zero. An 800x600 window with 1600x1200 pixels gets a scale
  // of 2 both ways.
  if (windowW > 0 && windowH > 0 && SDL_GetRendererOutputSize(renderer_, &pixelW, &pixelH) == 0) {
    ImGui::GetIO().DisplayFramebufferScale =
        ImVec2(static_cast<float>(pixelW) / static_cast<float>(windowW), static_cast<float>(pixelH) / static_cast<float>(windowH));
  }
  ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
  MakeCurrent();
  ImGui::Render();
  // ImGui draws in window coordinates: the game's letterboxing scale is set aside meanwhile.
  int logicalW = 0, logicalH = 0;
  float scaleX = 1.0f, scaleY = 1.0f;
  // Both values are read before either is changed, because setting the logical size also resets
  // the scale.
  SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
  const ImDrawData* data = ImGui::GetDrawData();
  drew_ = data && data->TotalVtxCount > 0;
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  // SDL works out the scale from a logical size by itself, so a saved scale is put back just when
  // there was no logical size.
  if (logicalW > 0 && logicalH > 0) {
    SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
  } else {
    SDL_RenderSetScale(renderer_, scaleX, scaleY);
  }
}

bool ImGuiLayer::WantsMouse() const {
  MakeCurrent();
  return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::WantsKeyboard() const {
  MakeCurrent();
  return ImGui::GetIO().WantCaptureKeyboard || ImGui::GetIO().WantTextInput;
}

}  // namespace mb
