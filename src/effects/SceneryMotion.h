#pragma once
// Scenery that moves on its own: a piece that sways about the screen axis, a water surface that
// bobs, and a waterfall whose picture scrolls downwards. None of them talks to the game.

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

// Sways its object: a turn of -Strengh * cos(Speed * (Timer + Offset)) degrees about z.
class EnviromentRotator : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Update() override;

  bool IsActive = true;
  float Strengh = 2.0f;  // degrees
  float Speed = 1.0f;    // radians per second
  float Offset = 0.0f;   // seconds of phase
  float Timer = 0.0f;
};

// Bobs its object about the place it was created at, vertically, or horizontally, which wins
// when both are asked for.
class WaterHandler : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Awake() override;
  void Update() override;

  bool IsActive = true;
  bool XAxis = false;
  bool YAxis = true;
  float Strengh = 0.1f;  // units
  float Speed = 1.0f;    // radians per second
  float Offset = 0.0f;   // seconds of phase
  Vector3 BasePosition;
  float Timer = 0.0f;
};

// Scrolls the picture of its object by whole picture lengths per second: TextureOffset, also
// handed to the object's image, which the renderer wraps around the picture.
class Waterfall : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Update() override;

  float speed = 0.5f;  // picture lengths per second
  Vector2 TextureOffset;
};

}  // namespace mb
