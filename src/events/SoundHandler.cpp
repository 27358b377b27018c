#include "events/SoundHandler.h"

#include "engine/Engine.h"

namespace mb {

namespace {
const char* const kGameSoundPaths[] = {
    "SFX/BlockMoving",  "SFX/BlockDrop",    "SFX/InsertBlock1",    "SFX/InsertBlock2",
    "SFX/StoneDrop1",   "SFX/StoneDrop2",   "SFX/Win2",            "SFX/Whoosh1",
    "SFX/Whoosh1Reverse", "SFX/Charge1",    "SFX/Explosion1",      "SFX/Whoosh2",
    "SFX/Whoosh5",      "SFX/Turn",         "SFX/Chime",           "SFX/Chime2",
    "SFX/Whoosh4",      "SFX/Bling1",       "SFX/Win3",            "SFX/Lose1",
    "SFX/Beep1",        "SFX/Bell1",        "SFX/Coin1",           "SFX/UIBeep",
    "SFX/Voices/you_win", "SFX/Voices/you_lose", "SFX/Crank",      "SFX/click",
    "SFX/OrientalHarp", "SFX/Voices/hurry_up", "SFX/uplift",
};
}  // namespace

void SoundHandler::Awake() {
  GameSounds.clear();
  for (const char* path : kGameSoundPaths) {
    GameSounds.push_back(engine().Audio().LoadClip(path));
  }
}

void SoundHandler::PlayAudioClip(int ID, float volume, float pitch) {
  if (ID < 0 || ID >= static_cast<int>(GameSounds.size())) {
    return;
  }
  const auto& clip = GameSounds[static_cast<std::size_t>(ID)];
  PlayOneShot(clip, volume, pitch, clip->length);
}

void SoundHandler::PlayAudioClip(int ID, float volume, float pitch, float DestroyDelay) {
  if (ID < 0 || ID >= static_cast<int>(GameSounds.size())) {
    return;
  }
  PlayOneShot(GameSounds[static_cast<std::size_t>(ID)], volume, pitch, DestroyDelay);
}

void SoundHandler::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch,
                               float releaseAfter) {
  GameObject& player = engine().World().Create("One shot audio");
  auto& source = player.AddComponent<AudioSource>();
  source.clip = clip;
  source.volume = MasterVolume * volume;
  source.pitch = pitch;
  source.Play();
  engine().World().Destroy(player, releaseAfter);
}

}  // namespace mb
