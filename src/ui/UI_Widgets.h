#pragma once
// Small interface pieces the scenes place where they like: the pulsing connection warning, the
// swinging bell, the spinning busy indicator, the hover sound of a button, and quitting on the
// back key.

#include "engine/Component.h"

namespace mb {

class UI_SoundHandler;
class UIButton;

class ConnectionWarningHandler : public Component {
 public:
  void Activate(bool active);
  // Pulses the opacity of its own picture between 0.2 and 0.8 (by game time since start).
  void Update() override;

  bool IsActive = false;
  float Speed = 4.0f;
};

class UI_IndicatorBell : public Component {
 public:
  void Activate();
  // A swing about the screen's normal that dies away over EffectDuration.
  void Update() override;

  float Strengh = 20.0f;  // degrees
  float Speed = 12.0f;    // radians per second
  float EffectDuration = 5.0f;
  bool IsActive = false;
  float Timer = 0.0f;
};

class UI_Busy : public Component {
 public:
  void Update() override;

  bool IsActive = true;
  float Speed = 80.0f;  // degrees per second, clockwise
};

// Plays a quiet click when the pointer comes onto its button.
class UI_ButtonSound : public Component {
 public:
  void Start() override;
  void Update() override;

 private:
  UI_SoundHandler* sound_ = nullptr;
  UIButton* button_ = nullptr;
  bool wasHovered_ = false;
};

class QuitOnEscapeOrBack : public Component {
 public:
  void Update() override;
};

}  // namespace mb
