/*
 * Turns sound requests into short-lived audio players and keeps the looping players for music and
 * falling blocks. Immediate and delayed requests both end in PlayFromList, which checks the switch
 * and the id before PlayOneShot builds the player. Clips are loaded in SoundHandler::Awake, and
 * Start relies on them for the falling loop. Delayed sounds wait in a vector that Update goes
 * through every frame.
 */
#include "events/SoundHandler.h"

#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "engine/Engine.h"
#include "profile/GameStatistics.h"

namespace mb {

namespace {


// Nine run voices per block type, by block type code (Diamant ... Traube).
const char* const kRunVoiceNames[7][9] = {
    {"diamonds", "magnificent", "wonderfuil", "fantastic", "phenomenal", "diamond_rush", "insane", "wooohoaaaa",
     "jackpot"},
    {"coins", "greeeat", "belissimo_koestlich", "perfectico", "phenomenal", "i_need_a_dollar", "awsome", "jackpot",
     "wooohoaaaa"},
    {"staaaaar", "greeeat", "beauty", "magnificent", "wonderfuil", "fantastic", "jackpot", "insane", "woohooooa"},
    {"banana_split", "wonderfuil", "delicius", "perfectico", "banarahma", "magnificent", "insane", "tutti_frutti",
     "phenomenal"},
    {"wonderfuil", "belissimo_koestlich", "cherry", "greeeat", "beauty", "berry_cherry", "crazy", "tutti_frutti",
     "awsome"},
    {"oookay", "beauty", "orange_fruit", "greeeat", "lutschi_butschi", "perfectico", "phenomenal", "wonderfuil",
     "fantastic"},
    {"lutschi_butschi", "swaaaag", "grapes", "delicius", "greeeat", "beauty", "fantastic", "awsome", "magnificent"},
};

// The position in this table is the id within GameComboVoices, so reordering the names changes
// which voice a combo id plays.
const char* const kComboVoiceNames[] = {"double_combo",   "triple_combo",   "mega_combo", "ultra_combo",
                                        "ultimate_combo", "dominate_combo", "epic_combo"};

template <class Names>
std::vector<std::string> VoicePaths(const Names& names) {
  std::vector<std::string> paths;
  for (const char* name : names) {
    paths.push_back(std::string("SFX/Voices/") + name);
  }
  return paths;
}

}  // namespace

// ---- SoundComponent

GameStatistics& SoundComponent::Stats() const {
  // The statistics are loaded on first use, so callers can read the switches without caring who
  // ran first.
  GameStatistics& stats = GameStatistics::Instance(engine());
  if (!stats.Loaded()) {
    stats.LoadStats();
  }
  return stats;
}

ClipList SoundComponent::LoadClips(const std::vector<std::string>& paths) const {
  ClipList list;
  for (const std::string& path : paths) {
    list.push_back(engine().Audio().LoadClip(path));
  }
  return list;
}

void SoundComponent::PlayAudioClip(int ID, float volume, float pitch) {
  PlayFromList(OwnSounds(), ID, volume, pitch, -1.0f);
}

void SoundComponent::PlayAudioClip(int ID, float volume, float pitch, float DestroyDelay) {
  PlayFromList(OwnSounds(), ID, volume, pitch, DestroyDelay);
}

void SoundComponent::PlayWithRandomPitch(int ID, float volume) {
  PlayAudioClip(ID, volume, Random().Range(kMinRandomPitch, kMaxRandomPitch));
}

void SoundComponent::PlayFromList(const ClipList& list, int id, float volume, float pitch, float releaseAfter) {
  // The switch is tested before the id, so a bad id is logged only while sounds are on.
  if (!SoundsOn()) {
    return;
  }
  if (id < 0 || id >= static_cast<int>(list.size())) {
    Log().Error(Logger::Text("Sound ", id, " is not in the list (", list.size(), " sounds)"));
    return;
  }
  const auto& clip = list[static_cast<std::size_t>(id)];
  // A negative releaseAfter selects the clip's own length; zero or more is taken as the lifetime
  // in seconds.
  PlayOneShot(clip, volume, pitch, releaseAfter < 0.0f ? clip->length : releaseAfter);
}

void SoundComponent::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch,
                                 float releaseAfter) {
  GameObject& player = engine().World().Create("One shot audio");
  auto& source = player.AddComponent<AudioSource>();
  source.clip = clip;
  // The scale is read once here, so a later change of MasterVolume does not reach a player that is
  // already sounding.
  source.volume = VolumeScale() * volume;
  source.pitch = pitch;
  source.Play();
  // Destruction is scheduled, not immediate: the player object lives for releaseAfter seconds and
  // then goes without further bookkeeping.
  engine().World().Destroy(player, releaseAfter);
}

// ---- SwitchedSoundComponent

bool SwitchedSoundComponent::SoundsOn() const { return Stats().UseSFX; }

AudioSource& SwitchedSoundComponent::CreateLoopPlayer(const char* name, std::shared_ptr<AudioClip> clip,
                                                      float volume) {
  // The holder is a child of this component's object, unlike the one-shot players, which are
  // created without a parent. The volume is used as given, without VolumeScale.
  GameObject& holder = engine().World().Create(name, &gameObject());
  auto& source = holder.AddComponent<AudioSource>();
  source.clip = std::move(clip);
  source.loop = true;
  source.volume = volume;
  return source;
}

void SwitchedSoundComponent::CreateMusicPlayer() {
  // A player handed over by the scene is kept with its own clip and volume; MusicVolume counts
  // only when the player is made here.
  if (!BGMSource) {
    BGMSource = &CreateLoopPlayer("BGM", engine().Audio().LoadClip(musicPath_), MusicVolume);
  }
}

void SwitchedSoundComponent::BGMStart() {
  if (BGMSource && Stats().UseBGM && !BGMSource->IsPlaying()) {
    BGMSource->Play();
  }
}

void SwitchedSoundComponent::BGMStop() {
  if (BGMSource && BGMSource->IsPlaying()) {
    BGMSource->Stop();
  }
}

// ---- SoundHandler

std::vector<std::string> SoundHandler::ResourcePaths() {
  // The list holds 31 game sounds, 63 run voices, 7 combo voices and the music, 102 entries in
  // all. Voices shared by several block types appear more than once.
  std::vector<std::string> paths(std::begin(kGameSoundPaths), std::end(kGameSoundPaths));
  for (const auto& names : kRunVoiceNames) {
    for (std::string& path : VoicePaths(names)) {
      paths.push_back(std::move(path));
    }
  }
  for (std::string& path : VoicePaths(kComboVoiceNames)) {
    paths.push_back(std::move(path));
  }
  paths.emplace_back(kGameMusicPath);
  return paths;
}

void SoundHandler::Awake() {
  Stats();
  GameSounds = LoadClips({std::begin(kGameSoundPaths), std::end(kGameSoundPaths)});
  // The order must match the rows of kRunVoiceNames and the array in RunVoices. Row 3, for
  // example, fills GameVoicesBananas, and RunVoices(3) returns that same list.
  ClipList* voiceLists[] = {&GameVoicesDiamonts, &GameVoicesCoins,   &GameVoicesStars, &GameVoicesBananas,
                            &GameVoicesCherrys,  &GameVoicesOranges, &GameVoicesGrapes};
  for (std::size_t type = 0; type < 7; ++type) {
    *voiceLists[type] = LoadClips(VoicePaths(kRunVoiceNames[type]));
  }
  GameComboVoices = LoadClips(VoicePaths(kComboVoiceNames));
  CreateMusicPlayer();
}

void SoundHandler::Start() {
  gameHandler = gameHandler ? gameHandler : gameObject().GetComponent<GameHandler>();
  multiplayerHandler = multiplayerHandler ? multiplayerHandler : gameObject().GetComponent<MatchController>();
  if (!BlockFallSource) {
    // Made without a clip, since the clip is assigned below for both a new player and one handed
    // over by the scene.
    BlockFallSource = &CreateLoopPlayer("BlockFall", nullptr, BlockFallVolume);
  }
  // This indexes GameSounds unchecked, so Awake must have filled the list before Start runs.
  BlockFallSource->clip = GameSounds[static_cast<std::size_t>(GameSound::BlockDrop)];
  BlockFallSource->loop = true;
}

void SoundHandler::Update() {
  UpdateFallingLoop();
  PlayDueSounds();
}

void SoundHandler::UpdateFallingLoop() {
  if (!gameHandler || !BlockFallSource) {
    return;
  }
  // Read once so that Play and Stop are called only on a change; calling Play every frame of a
  // fall could restart the loop.
  const bool playing = BlockFallSource->IsPlaying();
  // Only the start looks at UseSFX: a fall already sounding runs to its end.
  if (Stats().UseSFX && gameHandler->BlockFall && !playing) {
    BlockFallSource->Play();
  } else if (!gameHandler->BlockFall && playing) {
    BlockFallSource->Stop();
  }
}

void SoundHandler::PlayDueSounds() {
  if (!Stats().UseSFX) {
    return;  // waiting sounds keep their place until sounds are on again
  }
  const float now = Time().time;
  // Played sounds are marked first and swept after, so every sound due this frame plays.
  for (auto& waiting : DelayedSoundEvents) {
    // A sound requested at time 12 with a delay of 0.5 plays in the first frame at or after 12.5.
    // Sounds that came due while the switch was off all play together in the first frame after it
    // is turned on.
    if (waiting.PlayDelay <= now) {
      PlayFromList(*waiting.Collection, waiting.ID, waiting.Volume, waiting.Pitch, -1.0f);
      // The mark is assigned exactly, which is why the sweep below can compare floats for
      // equality. Erasing inside this loop would invalidate its iterators.
      waiting.PlayDelay = kNotScheduled;
    }
  }
  std::erase_if(DelayedSoundEvents, [](const DelayedSoundEvent& e) { return e.PlayDelay == kNotScheduled; });
}

void SoundHandler::PlayAudioClipDelayed(const ClipList& collection, int id, float volume, float pitch,
                                        float playDelay) {
  if (!Stats().UseSFX) {
    return;
  }
  // The entry keeps the address of the list, not a copy, so the list must outlive the wait. The id
  // is not checked until the sound is due.
  DelayedSoundEvents.emplace_back(collection, id, volume, pitch, playDelay, Time().time);
}

const ClipList* SoundHandler::RunVoices(int blockType) const {
  const ClipList* lists[] = {&GameVoicesDiamonts, &GameVoicesCoins,   &GameVoicesStars, &GameVoicesBananas,
                             &GameVoicesCherrys,  &GameVoicesOranges, &GameVoicesGrapes};
  // Codes outside the range give nullptr, which callers must test before using the list.
  return blockType >= 0 && blockType < 7 ? lists[blockType] : nullptr;
}

}  // namespace mb
