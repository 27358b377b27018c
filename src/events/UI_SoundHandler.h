#pragma once
// The main menu's sound component: menu clicks, the welcome voice and the menu music.

#include "events/SoundHandler.h"

namespace mb {

class UI_SoundHandler : public SwitchedSoundComponent {
 public:
  UI_SoundHandler() : SwitchedSoundComponent(96, kMenuMusicPath) {}

  void Awake() override;
  // The clips load when the menu starts.
  void Start() override;

  const ClipList& OwnSounds() const override { return UISounds; }

  // 0 click (buttons, hover), 1 the welcome voice, 2 uplift.
  ClipList UISounds;

  static std::vector<std::string> ResourcePaths();
};

}  // namespace mb
