#pragma once
// Input from SDL events as the game sees it. The left mouse button and a finger down are the
// primary press; the mouse events SDL makes up from a touch and the touch events it makes up
// from the mouse are dropped, so one tap counts once. Positions arrive in game pixels of the
// letterboxed portrait screen, so the camera's screen-to-scene conversion applies unchanged.

#include <SDL.h>

#include <deque>
#include <string>

#include "engine/Input.h"
#include "platform/sdl/Letterbox.h"

namespace mb {

class SdlInput : public IInput {
 public:
  // Drawable pixels per window pixel (above 1 on high-DPI screens) and the current fit.
  void SetView(const Letterbox& box, Vector2 drawablePerWindow);

  // Called once per frame before the events of that frame.
  void BeginFrame();
  void HandleEvent(const SDL_Event& event);
  // After the frame's events: the oldest waiting press begins.
  void FinishEvents();
  // A press at a game pixel that begins on the next frame (the autopilot, tests).
  void InjectPress(Vector2 game);
  // Takes this frame's press away from the game (a button on the overlay took it).
  void ConsumePress() { pressBegan_ = false; }

  bool PrimaryPressBegan() const override { return pressBegan_; }
  Vector2 PrimaryPressPosition() const override { return pressPosition_; }
  bool GetKey(Key key) const override { return keys_[static_cast<int>(key)]; }
  bool GetKeyDown(Key key) const override { return keysDown_[static_cast<int>(key)]; }
  Vector2 ScreenSize() const override { return {Letterbox::kGameWidth, Letterbox::kGameHeight}; }
  bool PointerPosition(Vector2& screen) const override;

  bool PrimaryHeld() const { return held_; }
  // Text typed since the last call (SDL text input), for name and code fields.
  std::string TakeTypedText();
  // Backspace presses this frame, key repeats included (for text fields).
  int BackspacesTyped() const { return backspaces_; }
  // F11 or Alt+Enter was pressed this frame.
  bool FullscreenToggled() const { return fullscreenToggled_; }

 private:
  Vector2 WindowToGame(float x, float y) const;
  Vector2 NormalisedToGame(float x, float y) const;
  void OnKey(const SDL_KeyboardEvent& key, bool down);

  Letterbox box_;
  Vector2 drawablePerWindow_{1.0f, 1.0f};
  std::deque<Vector2> pending_;  // presses wait their frame, one per frame like a finger
  bool pressBegan_ = false;
  Vector2 pressPosition_;
  bool held_ = false;
  bool pointerKnown_ = false;
  Vector2 pointer_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool fullscreenToggled_ = false;
  std::string typed_;
  int backspaces_ = 0;
};

}  // namespace mb
