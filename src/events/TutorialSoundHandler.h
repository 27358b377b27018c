#pragma once
// The tutorial's sound component. The tutorial teaches by sound as well, so its clips play
// whatever the sound switch says, at the volume asked for; it has no music.

#include "events/SoundHandler.h"

namespace mb {

class TutorialHandler;

class TutorialSoundHandler : public SoundComponent {
 public:
  TutorialSoundHandler() : SoundComponent(128) {}

  // The clips load when the tutorial starts.
  void Start() override;

  const ClipList& OwnSounds() const override { return TutorialSounds; }

  // The tutorial script on the same scene object; the tutorial scene hands it over.
  TutorialHandler* tutorialHandler = nullptr;
  // 0 click, 1 uplift, 2 uplift backwards.
  ClipList TutorialSounds;

  static std::vector<std::string> ResourcePaths();
};

}  // namespace mb
