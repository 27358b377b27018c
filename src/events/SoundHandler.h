#pragma once
// The scenes' sound components. Each owns its scene's clips, loaded by resource path into
// numbered lists, and plays them on request through short-lived "One shot audio" players, at once
// or after a delay; the game scenes' component also keeps the falling-blocks loop running while
// blocks drop. The stored audio switches decide what may sound (profile/GameStatistics.h).
//
// One implementation serves the four components; they differ only where their table does:
//   SoundComponent          own clip list, one-shot players, the banner sound hooks
//   SwitchedSoundComponent  + obeys UseSFX, scales by MasterVolume, music under UseBGM
//   SoundHandler            + game sounds, run and combo voices, delayed sounds, falling loop
//   UI_SoundHandler, TutorialSoundHandler (their own headers)

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/Variant.h"
#include "engine/Audio.h"
#include "engine/Component.h"

namespace mb {

class GameHandler;
class GameStatistics;
class MatchController;

using ClipList = std::vector<std::shared_ptr<AudioClip>>;

// Music clips of the scenes' background players.
inline constexpr const char* kGameMusicPath = "SFX/Music/Game";
inline constexpr const char* kMenuMusicPath = "SFX/Music/Menu";
inline constexpr const char* kTutorialMusicPath = "SFX/Music/Tutorial";

// The game scenes' sounds (GameSounds), named by their place in the path table below.
enum class GameSound : int {
  BlockMoving,
  BlockDrop,  // the falling loop
  InsertBlock1,  // a push is committed
  InsertBlock2,
  StoneDrop1,  // a block thrown off the side
  StoneDrop2,  // a block lands
  Win2,
  Whoosh1,
  Whoosh1Reverse,
  Charge1,  // a run charges
  Explosion1,  // a block vanishes
  Whoosh2,
  Whoosh5,
  Turn,
  Chime,
  Chime2,
  Whoosh4,
  Bling1,
  Win3,
  Lose1,
  Beep1,  // the turn's last seconds
  Bell1,
  Coin1,  // a point counted
  UIBeep,
  VoiceYouWin,
  VoiceYouLose,
  Crank,  // the lead indicator moves
  Click,
  OrientalHarp,
  VoiceHurryUp,
  Uplift,
  Count
};

inline constexpr const char* kGameSoundPaths[] = {
    "SFX/BlockMoving", "SFX/BlockDrop", "SFX/InsertBlock1", "SFX/InsertBlock2", "SFX/StoneDrop1",
    "SFX/StoneDrop2", "SFX/Win2", "SFX/Whoosh1", "SFX/Whoosh1Reverse", "SFX/Charge1",
    "SFX/Explosion1", "SFX/Whoosh2", "SFX/Whoosh5", "SFX/Turn", "SFX/Chime",
    "SFX/Chime2", "SFX/Whoosh4", "SFX/Bling1", "SFX/Win3", "SFX/Lose1",
    "SFX/Beep1", "SFX/Bell1", "SFX/Coin1", "SFX/UIBeep", "SFX/Voices/you_win",
    "SFX/Voices/you_lose", "SFX/Crank", "SFX/click", "SFX/OrientalHarp", "SFX/Voices/hurry_up",
    "SFX/uplift",
};
static_assert(sizeof(kGameSoundPaths) / sizeof(kGameSoundPaths[0]) == static_cast<std::size_t>(GameSound::Count),
              "every named game sound has exactly one path");

class SoundComponent : public Component {
 public:
  // Plays sound ID of this component's own list once; the player goes when the clip has played.
  void PlayAudioClip(int ID, float volume, float pitch);
  // The same, but the player goes after DestroyDelay seconds, cutting a longer clip short.
  void PlayAudioClip(int ID, float volume, float pitch, float DestroyDelay);

  // Hooks for the banners' animations: fixed volumes, pitch 1 or drawn from [0.8, 1.2].
  void PlaySoundLowVolume(int ID) { PlayAudioClip(ID, kLowVolume, 1.0f); }
  void PlaySoundMedVolume(int ID) { PlayAudioClip(ID, kMedVolume, 1.0f); }
  void PlaySoundHighVolume(int ID) { PlayAudioClip(ID, kHighVolume, 1.0f); }
  void PlaySoundWithRandomPitchLowVolume(int ID) { PlayWithRandomPitch(ID, kLowVolume); }
  void PlaySoundWithRandomPitchMedVolume(int ID) { PlayWithRandomPitch(ID, kMedVolume); }
  void PlaySoundWithRandomPitchHighVolume(int ID) { PlayWithRandomPitch(ID, kHighVolume); }

  // The list PlayAudioClip plays from.
  virtual const ClipList& OwnSounds() const = 0;

  // Given to every one-shot player (the platform may use them to choose voices to drop).
  int PlayerPriority;
  float PlayerMaxDistance = 100.0f;

  static constexpr float kLowVolume = 0.075f;
  static constexpr float kMedVolume = 0.15f;
  static constexpr float kHighVolume = 0.25f;
  static constexpr float kMinRandomPitch = 0.8f;
  static constexpr float kMaxRandomPitch = 1.2f;

 protected:
  explicit SoundComponent(int priority) : PlayerPriority(priority) {}

  // Whether sounds may play now, and what every requested volume is multiplied by.
  virtual bool SoundsOn() const { return true; }
  virtual float VolumeScale() const { return 1.0f; }

  // The switches of the running program. A scene started without the main menu (tests, a game
  // launched straight into a match) loads them here, so the stored choice holds there too.
  GameStatistics& Stats() const;

  ClipList LoadClips(const std::vector<std::string>& paths) const;
  // Plays entry id of list under the switches; releaseAfter < 0 means after the clip's length.
  void PlayFromList(const ClipList& list, int id, float volume, float pitch, float releaseAfter);
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, float releaseAfter);

 private:
  void PlayWithRandomPitch(int ID, float volume);
};

// A sound component that obeys the stored switches and has a music player.
class SwitchedSoundComponent : public SoundComponent {
 public:
  // Starts the music if UseBGM is on and it is not playing already.
  void BGMStart();
  // Stops music that is playing, whatever the switch says.
  void BGMStop();

  float MasterVolume = 1.0f;
  // The background player. The component makes one on a child object for its music clip; a
  // scene may hand it another.
  AudioSource* BGMSource = nullptr;
  float MusicVolume = 0.35f;  // of the player the component makes

 protected:
  SwitchedSoundComponent(int priority, const char* musicPath) : SoundComponent(priority), musicPath_(musicPath) {}

  bool SoundsOn() const override;
  float VolumeScale() const override { return MasterVolume; }
  // A looping player on a child object named name, with the clip at path.
  AudioSource& CreateLoopPlayer(const char* name, std::shared_ptr<AudioClip> clip, float volume);
  void CreateMusicPlayer();

 private:
  const char* musicPath_;
};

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
using SP_DelayedSoundEvent = DelayedSoundEvent;

// The game scenes' sound component (SP_SoundHandler in single player).
class SoundHandler : public SwitchedSoundComponent {
 public:
  explicit SoundHandler(GameVariant variant = GameVariant::Online)
      : SwitchedSoundComponent(128, kGameMusicPath), Variant(variant) {}

  void Awake() override;
  void Start() override;
  // The falling loop first, then the delayed sounds that are due.
  void Update() override;

  using SoundComponent::PlayAudioClip;
  void PlayAudioClip(GameSound sound, float volume, float pitch) {
    PlayAudioClip(static_cast<int>(sound), volume, pitch);
  }
  void PlayAudioClip(GameSound sound, float volume, float pitch, float DestroyDelay) {
    PlayAudioClip(static_cast<int>(sound), volume, pitch, DestroyDelay);
  }
  // Plays entry id of collection (one of this component's lists) after playDelay seconds. The
  // request is dropped while UseSFX is off; one already waiting stays until it can play.
  void PlayAudioClipDelayed(const ClipList& collection, int id, float volume, float pitch, float playDelay);
  void PlayAudioClipDelayed(GameSound sound, float volume, float pitch, float playDelay) {
    PlayAudioClipDelayed(GameSounds, static_cast<int>(sound), volume, pitch, playDelay);
  }

  // The run-voice list of a block type code; nullptr outside 0-6.
  const ClipList* RunVoices(int blockType) const;

  const ClipList& OwnSounds() const override { return GameSounds; }

  const GameVariant Variant;

  GameHandler* gameHandler = nullptr;
  MatchController* multiplayerHandler = nullptr;
  AudioSource* BlockFallSource = nullptr;
  float BlockFallVolume = 0.2f;  // of the loop player the component makes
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

  // Every resource path the game scenes load, for checks that the files exist.
  static std::vector<std::string> ResourcePaths();

 private:
  void UpdateFallingLoop();
  void PlayDueSounds();
};

class SP_SoundHandler : public SoundHandler {
 public:
  SP_SoundHandler() : SoundHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
