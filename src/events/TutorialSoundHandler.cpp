/*
 * Loads the tutorial's three clips from one path list, whose order fixes their ids.
 */
#include "events/TutorialSoundHandler.h"

namespace mb {

std::vector<std::string> TutorialSoundHandler::ResourcePaths() {
  return {"SFX/click", "SFX/uplift", "SFX/uplift_backwards"};
}

void TutorialSoundHandler::Start() { TutorialSounds = LoadClips(ResourcePaths()); }

}  // namespace mb
