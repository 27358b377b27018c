#pragma once
// Dear ImGui on the desktop window: feeds it SDL's input and draws its windows with the SDL
// renderer, on top of whatever the frame drew before. The engine's GUI pass (components that
// call ImGui:: in OnGUI) runs between BeginFrame and EndFrame.

#include <SDL.h>

struct ImGuiContext;

namespace mb {

class ImGuiLayer {
 public:
  ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  bool ProcessEvent(const SDL_Event& event);  // true when ImGui wants this input
  void BeginFrame();   // before the engine's GUI pass (components call ImGui:: in OnGUI)
  void EndFrame();     // after it: renders ImGui's draw data onto the renderer
  bool Drew() const { return drew_; }  // the last EndFrame drew anything (a window is open)
  bool WantsMouse() const;
  bool WantsKeyboard() const;

 private:
  void MakeCurrent() const;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  ImGuiContext* context_;
  bool drew_ = false;
};

}  // namespace mb
