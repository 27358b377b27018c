#pragma once
// A label whose letters bob up and down one after another: one wave letter per character, set
// going by a label handler, and the label raised letter by letter to where its letters stand.

#include <vector>

#include "engine/Component.h"

namespace mb {

class SceneWorld;
class UIText;
class UI_LabelInfluenceHandler;
class UI_TextInfluence;

class LetterWave : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Update() override;

  UIText* Label = nullptr;
  std::vector<UI_TextInfluence*> Letters;  // in reading order
};

struct WaveLook {
  int letters = 6;          // the longest text the label will show
  float speed = 3.0f;       // radians per second
  float strength = 8.0f;    // pixels either way
  float step = 0.5f;        // seconds between two letters
};

// Makes the label wavy: its letters start bobbing with the scene.
UI_LabelInfluenceHandler& MakeWavy(SceneWorld& world, UIText& label, const WaveLook& look = {});

}  // namespace mb
