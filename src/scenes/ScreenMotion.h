#pragma once
// The overlay's moving parts that only change how things look: event banners that slide in,
// hold and fade; the two characters playing the state their last trigger named; the turn
// timer's face, shown while a turn runs and reddening in its last seconds.

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class Animator;
class GameEventHandler;
class UIImage;
class UIText;

class BannerLook : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Start() override;
  void Update() override;

  GameEventHandler* queue = nullptr;  // the banner lives as long as the event at its head
  Vector2 Centre{540.0f, 330.0f};  // over the lagoon, leaving the board in view
  float SlideIn = 0.35f;   // seconds
  float FadeOut = 0.35f;   // seconds before the event ends

 private:
  float born_ = 0.0f;
};

class CharacterLook : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Start() override;
  void Update() override;

  Animator* animator = nullptr;
  std::string Side = "Local";  // or "Remote"
  // The state shown: the last trigger fired, idle before any.
  std::string State() const;

 private:
  Vector3 rest_;
};

class TimerLook : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Update() override;

  UIText* label = nullptr;
  UIImage* face = nullptr;
};

}  // namespace mb
