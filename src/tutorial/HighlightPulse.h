#pragma once
// Makes a highlight breathe while it is shown, so that a new player's eye finds it: the pictures
// on it and below it swing in opacity. Opacity only, so no picture is drawn at a new size.

#include <vector>

#include "engine/Component.h"

namespace mb {

class UIImage;

class HighlightPulse : public Component {
 public:
  void Start() override;
  void Update() override;

  float Period = 1.2f;   // seconds per breath
  float Depth = 0.45f;   // share of the opacity that comes and goes

 private:
  struct Picture {
    UIImage* image;
    float alpha;
  };
  void Collect(GameObject& object);
  std::vector<Picture> pictures_;
  float phase_ = 0.0f;
};

}  // namespace mb
