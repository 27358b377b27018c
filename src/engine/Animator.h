#pragma once
// Animation triggers and clips by name. The game only fires them; the SDL front end may draw
// something for them, and tests read what was fired.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace mb {

class Animator : public Component {
 public:
  bool HasUpdate() const override { return false; }
  void SetTrigger(const std::string& name) { triggers.push_back(name); }
  void Play(const std::string& clip) { playedClips.push_back(clip); }

  bool WasTriggered(const std::string& name) const;
  const std::string* LastTrigger() const { return triggers.empty() ? nullptr : &triggers.back(); }

  std::vector<std::string> triggers;
  std::vector<std::string> playedClips;
};

}  // namespace mb
