#pragma once
// Small interface pieces the scenes place where they like: the pulsing connection warning, the
// swinging bell, the spinning busy indicator, the hover sound of a button, and the back key,
// which steps back a page or quits.

#include <functional>
#include <utility>
#include <vector>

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

// Escape (a phone's back key) on a shown page takes its way back; hidden, it is not stepped.
class BackKey : public Component {
 public:
  void Update() override;
  std::function<void()> back;
};

// Escape (a phone's back key) takes the way back of the first page given that is shown, so a
// sub-page returns to the page it came from; with none of them shown it quits, or asks first
// when the scene has a question for that.
class QuitOnEscapeOrBack : public Component {
 public:
  void Update() override;
  void AddBackStep(GameObject& page, std::function<void()> back) { steps_.emplace_back(&page, std::move(back)); }
  void AskBeforeQuitting(std::function<void()> ask) { ask_ = std::move(ask); }

 private:
  std::vector<std::pair<GameObject*, std::function<void()>>> steps_;
  std::function<void()> ask_;
};

}  // namespace mb
