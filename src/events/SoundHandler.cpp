#include "events/SoundHandler.h"

#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "engine/Engine.h"

#include <initializer_list>
#include <string>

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
  auto load = [this](std::initializer_list<const char*> paths, const char* prefix) {
    ClipList list;
    for (const char* path : paths) {
      list.push_back(engine().Audio().LoadClip(std::string(prefix) + path));
    }
    return list;
  };
  GameSounds.clear();
  for (const char* path : kGameSoundPaths) {
    GameSounds.push_back(engine().Audio().LoadClip(path));
  }
  const char* voices = "SFX/Voices/";
  GameVoicesDiamonts = load({"diamonds", "magnificent", "wonderfuil", "fantastic", "phenomenal", "diamond_rush",
                             "insane", "wooohoaaaa", "jackpot"}, voices);
  GameVoicesCoins = load({"coins", "greeeat", "belissimo_koestlich", "perfectico", "phenomenal", "i_need_a_dollar",
                          "awsome", "jackpot", "wooohoaaaa"}, voices);
  GameVoicesStars = load({"staaaaar", "greeeat", "beauty", "magnificent", "wonderfuil", "fantastic", "jackpot",
                          "insane", "woohooooa"}, voices);
  GameVoicesBananas = load({"banana_split", "wonderfuil", "delicius", "perfectico", "banarahma", "magnificent",
                            "insane", "tutti_frutti", "phenomenal"}, voices);
  GameVoicesCherrys = load({"wonderfuil", "belissimo_koestlich", "cherry", "greeeat", "beauty", "berry_cherry",
                            "crazy", "tutti_frutti", "awsome"}, voices);
  GameVoicesOranges = load({"oookay", "beauty", "orange_fruit", "greeeat", "lutschi_butschi", "perfectico",
                            "phenomenal", "wonderfuil", "fantastic"}, voices);
  GameVoicesGrapes = load({"lutschi_butschi", "swaaaag", "grapes", "delicius", "greeeat", "beauty", "fantastic",
                           "awsome", "magnificent"}, voices);
  GameComboVoices = load({"double_combo", "triple_combo", "mega_combo", "ultra_combo", "ultimate_combo",
                          "dominate_combo", "epic_combo"}, voices);
}

void SoundHandler::Start() {
  gameHandler = gameObject().GetComponent<GameHandler>();
  multiplayerHandler = gameObject().GetComponent<MatchController>();
}

void SoundHandler::Update() {
  const float now = Time().time;
  for (auto& waiting : DelayedSoundEvents) {
    if (waiting.PlayDelay <= now) {
      const ClipList& list = *waiting.Collection;
      if (waiting.ID >= 0 && waiting.ID < static_cast<int>(list.size())) {
        const auto& clip = list[static_cast<std::size_t>(waiting.ID)];
        PlayOneShot(clip, waiting.Volume, waiting.Pitch, clip->length);
      }
      waiting.PlayDelay = std::numeric_limits<float>::infinity();
    }
  }
  std::erase_if(DelayedSoundEvents, [](const DelayedSoundEvent& e) { return e.PlayDelay == std::numeric_limits<float>::infinity(); });
}

void SoundHandler::PlayAudioClipDelayed(const ClipList& collection, int id, float volume, float pitch,
                                        float playDelay) {
  DelayedSoundEvents.emplace_back(collection, id, volume, pitch, playDelay, Time().time);
}

void SoundHandler::BGMStart() {
  if (BGMSource && !BGMSource->IsPlaying()) {
    BGMSource->Play();
  }
}

void SoundHandler::BGMStop() {
  if (BGMSource && BGMSource->IsPlaying()) {
    BGMSource->Stop();
  }
}

const ClipList* SoundHandler::RunVoices(int blockType) const {
  switch (blockType) {
    case 0: return &GameVoicesDiamonts;
    case 1: return &GameVoicesCoins;
    case 2: return &GameVoicesStars;
    case 3: return &GameVoicesBananas;
    case 4: return &GameVoicesCherrys;
    case 5: return &GameVoicesOranges;
    case 6: return &GameVoicesGrapes;
    default: return nullptr;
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
