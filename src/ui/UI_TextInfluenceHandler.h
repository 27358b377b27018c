#pragma once
// Wavy labels: a handler sets its letters bobbing one after another, StepTimeOffset apart, so
// a wave runs along the label.

#include <vector>

#include "engine/Component.h"

namespace mb {

class UI_TextInfluence;

// What both label handlers share; they differ only in where the wave starts.
class TextInfluenceGroup : public Component {
 public:
  void Start() override;

  // Every letter back to rest and switched off.
  void SetTextBasePositions();

  std::vector<UI_TextInfluence*> TextGlyphList;  // in reading order
  bool IsActive = false;
  float StepTimeOffset = 0.5f;  // seconds between two letters
  bool UseLocalRotation = false;
  float Speed = 0.0f;
  float TimeOffset = 0.0f;
  float Strength = 0.0f;

 protected:
  virtual float FirstTimeOffset() const { return 0.0f; }
};

class UI_TextInfluenceHandler : public TextInfluenceGroup {
 public:
  // The label reacts to nothing under the pointer.
  void OnPointerEnter() {}
  void OnPointerExit() {}

  float StartTimeOffset = 0.0f;

 protected:
  float FirstTimeOffset() const override { return StartTimeOffset; }
};

class UI_LabelInfluenceHandler : public TextInfluenceGroup {};

}  // namespace mb
