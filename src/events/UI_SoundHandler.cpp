#include "events/UI_SoundHandler.h"

namespace mb {

std::vector<std::string> UI_SoundHandler::ResourcePaths() {
  return {"SFX/click", "SFX/Voices/welcome_to_marbleton", "SFX/uplift", kMenuMusicPath};
}

void UI_SoundHandler::Awake() { CreateMusicPlayer(); }

void UI_SoundHandler::Start() {
  std::vector<std::string> clips = ResourcePaths();
  clips.pop_back();  // the music has its own player
  UISounds = LoadClips(clips);
}

}  // namespace mb
