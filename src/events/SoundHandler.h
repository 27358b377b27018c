#pragma once
// The game scene's sound catalogue: numbered clips loaded by resource path, played on request
// by short-lived one-shot players.

#include <memory>
#include <vector>

#include "board/Variant.h"
#include "engine/Audio.h"
#include "engine/Component.h"

namespace mb {

class SoundHandler : public Component {
 public:
  explicit SoundHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Awake() override;

  // Plays sound ID once; the player goes when the clip has played.
  void PlayAudioClip(int ID, float volume, float pitch);
  // The same, but the player goes after DestroyDelay seconds, cutting a longer clip short.
  void PlayAudioClip(int ID, float volume, float pitch, float DestroyDelay);

  const GameVariant Variant;
  float MasterVolume = 1.0f;
  std::vector<std::shared_ptr<AudioClip>> GameSounds;

 private:
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, float releaseAfter);
};

class SP_SoundHandler : public SoundHandler {
 public:
  SP_SoundHandler() : SoundHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
