#pragma once
// The game scene's sound catalogue: numbered clips loaded by resource path, played on request
// by short-lived one-shot players, at once or after a delay.

#include <limits>
#include <memory>
#include <vector>

#include "board/Variant.h"
#include "engine/Audio.h"
#include "engine/Component.h"

namespace mb {

class GameHandler;
class MatchController;

using ClipList = std::vector<std::shared_ptr<AudioClip>>;

// One sound waiting for its time.
struct DelayedSoundEvent {
  DelayedSoundEvent(const ClipList& collection, int id, float volume, float pitch, float playDelay, float now)
      : ID(id), Volume(volume), Pitch(pitch), PlayDelay(now + playDelay), Collection(&collection) {}

  int ID;
  float Volume;
  float Pitch;
  float PlayDelay;  // absolute game time; +inf once played
  const ClipList* Collection;
};

class SoundHandler : public Component {
 public:
  explicit SoundHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Awake() override;
  void Start() override;
  void Update() override;

  // Plays sound ID of GameSounds once; the player goes when the clip has played.
  void PlayAudioClip(int ID, float volume, float pitch);
  // The same, but the player goes after DestroyDelay seconds, cutting a longer clip short.
  void PlayAudioClip(int ID, float volume, float pitch, float DestroyDelay);
  // Plays entry id of collection (one of this component's lists) after playDelay seconds.
  void PlayAudioClipDelayed(const ClipList& collection, int id, float volume, float pitch, float playDelay);
  void BGMStart();
  void BGMStop();

  // The run-voice list of a block type code; nullptr outside 0-6.
  const ClipList* RunVoices(int blockType) const;

  const GameVariant Variant;

  GameHandler* gameHandler = nullptr;
  MatchController* multiplayerHandler = nullptr;
  float MasterVolume = 1.0f;
  AudioSource* BGMSource = nullptr;
  AudioSource* BlockFallSource = nullptr;
  std::vector<DelayedSoundEvent> DelayedSoundEvents;
  ClipList GameSounds;
  ClipList GameVoicesDiamonts;
  ClipList GameVoicesCoins;
  ClipList GameVoicesStars;
  ClipList GameVoicesBananas;
  ClipList GameVoicesCherrys;
  ClipList GameVoicesOranges;
  ClipList GameVoicesGrapes;
  ClipList GameComboVoices;

 protected:
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, float releaseAfter);
};

class SP_SoundHandler : public SoundHandler {
 public:
  SP_SoundHandler() : SoundHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
