#pragma once
// Input as the game sees it: the primary press (touch or mouse button 0) that began this frame,
// where it was on screen, and key states. Screen coordinates are pixels from the bottom-left.

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

enum class Key { Escape, Return, Space, Backspace, Tab, F1, F2, F3, Up, Down, Left, Right, LeftShift, A, G, Count };

class IInput {
 public:
  virtual ~IInput() = default;
  virtual bool PrimaryPressBegan() const = 0;
  virtual Vector2 PrimaryPressPosition() const = 0;
  virtual bool GetKey(Key key) const = 0;
  virtual bool GetKeyDown(Key key) const = 0;
  virtual Vector2 ScreenSize() const = 0;
  // Where a mouse pointer rests, for hover cues; false on touch screens and headless.
  virtual bool PointerPosition(Vector2& /*screen*/) const { return false; }
};

// A perspective camera looking along +z from its position, y up. Presses map onto the scene
// plane at a chosen depth in front of it.
class Camera : public Component {
 public:
  bool HasUpdate() const override { return false; }
  float fieldOfView = 60.0f;  // vertical, degrees

  // screen.x, screen.y in pixels; screen.z is the depth in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Returns pixels in x, y and the depth in z.
  Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace mb
