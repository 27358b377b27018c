/*
 * Plays the game's timed events one after another from the queue GameEvents. AddEvent puts an
 * event at the back. Update works on the front one frame by frame, turning its relative times into
 * absolute ones on the first frame, calling Present until the end time has passed, then Finish,
 * and dropping it. Announce shows the banner and starts the sounds, while cleared runs and refills
 * also act on the blocks. Flags and times stored in the event record which steps are done, because
 * Present runs again on each frame of the event.
 */
#include "common/VariantComponents.h"
#include "events/GameEventHandler.h"

#include "events/AnimationEvent.h"

#include <algorithm>
#include <array>

#include "board/FieldObject.h"
#include "board/FieldObjectTypes.h"
#include "board/MatchController.h"
#include "effects/ParticleEffectHandler.h"
#include "effects/PointEffectHandler.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Rounding.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "events/PointHandler.h"
#include "events/SoundHandler.h"

namespace mb {

namespace {

// The blocks of a cleared run glow, vanish and send their tokens off on this beat.
constexpr float kRemovalLength = 1.5f;
// Twice kRemovalLength: a point token waits 1.5 seconds before it starts and is given an effect
// length of 1.5, so 3.0 is when its flight is due to end.
constexpr float kPointCountDelay = 3.0f;

// One rung of the combo ladder. A "follows" flag says whether that variant hides the text when
// showText is off; where it is false, the text is shown regardless.
struct ComboStep {
  const char* Text;
  const char* Achievement;
  bool OnlineFollowsShowText;
  bool SinglePlayerFollowsShowText;
  const char* SinglePlayerTextOff;  // what single player shows instead when texts are off
};

// Counters 2 to 8; from 9 on the banner keeps its own text and nothing is said.
constexpr std::array<ComboStep, 7> kComboLadder{{
    {"DOUBLE COMBO", "achievement_double_combo", true, true, ""},
    {"TRIPPLE COMBO", "achievement_tripple_combo", true, true, " "},
    {"MEGA COMBO", "achievement_mega_combo", true, false, ""},
    {"ULTRA COMBO", "achievement_ultra_combo", true, false, ""},
    {"ULTIMATE COMBO", "achievement_ultimate_combo", false, false, ""},
    {"DOMINATE COMBO", "achievement_dominate_combo", false, false, ""},
    {"EPIC COMBO", "achievement_epic_combo", false, false, ""},
}};

// Counter 2 maps to entry 0 and counter 8 to entry 6; any other counter gives null. The bounds are
// written out here, so they must change along with the length of the table.
const ComboStep* ComboStepOf(int counter) {
  return counter >= 2 && counter <= 8 ? &kComboLadder[static_cast<std::size_t>(counter - 2)] : nullptr;
}

// Null means there is nothing to spawn, either because the index is outside the list or because
// the entry has no build code. The pointer leads into the list itself, so it must not be kept
// across a change to that list.
const Prefab* TemplateAt(const std::vector<Prefab>& templates, int index) {
  if (index < 0 || index >= static_cast<int>(templates.size())) {
    return nullptr;
  }
  const Prefab& prefab = templates[static_cast<std::size_t>(index)];
  return prefab ? &prefab : nullptr;
}

}  // namespace

// Keeps what was set beforehand and looks up only what is still null: the handlers on this same
// object, the camera anywhere in the scene. A lookup may find nothing, so the users below test
// these pointers first.
void GameEventHandler::FindCompanions() {
  GameObject& self = gameObject();
  multiplayerHandler = multiplayerHandler ? multiplayerHandler : self.GetComponent<MatchController>();
  soundHandler = soundHandler ? soundHandler : self.GetComponent<SoundHandler>();
  pointHandler = pointHandler ? pointHandler : self.GetComponent<PointHandler>();
  MainCamera = MainCamera ? MainCamera : engine().World().FindObjectOfType<Camera>();
}

void GameEventHandler::Start() {
  FindCompanions();
  ShowArrows(false, false);
}

// The event's times stay relative while it waits, so time spent in the queue does not shorten it.
void GameEventHandler::AddEvent(GameEvent gameEvent) {
  LastAddedEventType = gameEvent.EventType;
  GameEvents.push_back(std::move(gameEvent));
}

// Uses entry 0 of the removal effects, the same one RemoveRun picks, since the type of a cleared
// run is 0.
void GameEventHandler::SpawnRemoveEffect(Vector3 position, float lifetime) {
  const Prefab* effect = TemplateAt(EventRemoveEffects, 0);
  if (!effect) {
    return;
  }
  engine().World().Destroy(engine().World().Instantiate(*effect, position), lifetime);
}

void GameEventHandler::Update() {
  if (GameEvents.empty()) {
    return;
  }
  IsPlayingEvent = true;
  GameEvent& head = GameEvents.front();
  const float now = Time().time;
  // Done once, when the event first reaches the front. With a duration of 2 and a removal offset
  // of 1, an event first seen at time 10 is removed from 11 on and ends after 12. Without the
  // EventActive guard the times would move on each frame and never be reached.
  if (!head.EventActive) {
    head.DeleteOffset += now;
    head.EventDuration += now;
    head.EventActive = true;
  }
  if (head.UseSpawnEffect) {
    SpawnAtObjects(head, EventSpawnEffects, head.SpawnEffectDuration);
    head.UseSpawnEffect = false;
  }
  // The end time itself still counts as playing, so an event of zero duration is presented on its
  // first frame before it can finish.
  if (now <= head.EventDuration) {
    Present(head);
  } else {
    Finish(head);
    GameEvents.pop_front();
  }
  // At most one event is finished per frame, so a following one starts in the next frame and
  // IsPlayingEvent stays true between the two.
  if (GameEvents.empty()) {
    IsPlayingEvent = false;
  }
}

void GameEventHandler::Present(GameEvent& gameEvent) {
  switch (gameEvent.EventType) {
    case kEventRunCleared:
      Announce(gameEvent);
      // Checked only while the event is being presented, so the removal offset has to lie within
      // the event's duration. RemoveRun then sets the offset to infinity, which keeps this from
      // firing again.
      if (Time().time >= gameEvent.DeleteOffset) {
        RemoveRun(gameEvent);
      }
      break;
    case kEventLocalTurn:
      Announce(gameEvent);
      // Finish does not touch the arrows, so they stay as set here after the turn banner has gone.
      ShowArrows(true, false);
      break;
    case kEventOpponentTurn:
      Announce(gameEvent);
      ShowArrows(false, true);
      break;
    // Shows nothing but still holds the front of the queue for its duration, which makes it a
    // pause between events.
    case kEventNothing:
      break;
    case kEventCombo:
    case kEventWon:
    case kEventLost:
      Announce(gameEvent);
      break;
    case kEventRefill:
      Announce(gameEvent);
      if (gameEvent.FillEvent) {
        MoveRefill(gameEvent);
      }
      break;
    default:
      Log().Info(Logger::Text("GameEventHandler: Update() SwitchCase EventType: (", gameEvent.EventType,
                              ") not Found!"));
      break;
  }
}

void GameEventHandler::Finish(GameEvent& gameEvent) {
  if (gameEvent.UseEndEffect) {
    SpawnAtObjects(gameEvent, EventEndEffects, gameEvent.EndEffectDuration);
    gameEvent.UseEndEffect = false;
  }
  // The event holds the banner only weakly, so it may already be gone, or be marked destroyed
  // while something still keeps it in memory.
  if (auto banner = gameEvent.EventSpriteObject.lock(); banner && !banner->IsDestroyed()) {
    engine().World().Destroy(*banner);
  }
  LastEventType = gameEvent.EventType;
}

void GameEventHandler::Announce(GameEvent& gameEvent) {
  if (!gameEvent.UseSpriteEffect) {
    return;
  }
  // Cleared before anything is shown, so the banner and its sounds come once although Present
  // calls this each frame.
  gameEvent.UseSpriteEffect = false;
  switch (gameEvent.EventType) {
    case kEventRunCleared: {
      const std::string text =
          showText ? RunBannerText(gameEvent.EventObjects.size(), gameEvent.BlockType, gameEvent.EventPoints) : "";
      ShowBanner(gameEvent, "Anims/Event1", &text);
      PlayRunVoice(gameEvent);
      break;
    }
    case kEventLocalTurn: {
      const std::string text = showText ? kLocalTurnText : "";
      ShowBanner(gameEvent, "Anims/Event2", &text);
      break;
    }
    case kEventOpponentTurn: {
      const std::string text = showText ? kOpponentTurnText : "";
      ShowBanner(gameEvent, "Anims/Event2", &text);
      break;
    }
    case kEventCombo:
      AnnounceCombo(gameEvent);
      break;
    case kEventWon:
    case kEventLost: {
      const bool won = gameEvent.EventType == kEventWon;
      // No text is passed, so the banner keeps the line from its template.
      ShowBanner(gameEvent, won ? "Anims/Event5" : "Anims/Event6", nullptr);
      if (soundHandler) {
        soundHandler->PlayAudioClip(won ? GameSound::Win3 : GameSound::Lose1, 0.15f, 1.0f, 8.0f);
        soundHandler->PlayAudioClip(won ? GameSound::VoiceYouWin : GameSound::VoiceYouLose, 0.2f, 1.0f, 3.0f);
        soundHandler->BGMStop();
      }
      break;
    }
    case kEventRefill: {
      const std::string text = "Hurry Up";
      ShowBanner(gameEvent, "Anims/Event4", &text);
      if (soundHandler) {
        soundHandler->PlayAudioClipDelayed(GameSound::OrientalHarp, 0.05f, 1.0f, 0.05f);
        soundHandler->PlayAudioClipDelayed(GameSound::VoiceHurryUp, 0.25f, 1.0f, 0.75f);
      }
      break;
    }
    default:
      break;
  }
}

// The event type doubles as the index into EventSprites, so that list must follow the order of the
// types. A null text leaves the template's own line, while an empty string blanks it. Without a
// template there is no banner, but the caller's sounds still play.
void GameEventHandler::ShowBanner(GameEvent& gameEvent, const char* clip, const std::string* text) {
  // The refill borrows the combo banner.
  const int entry = gameEvent.EventType == kEventRefill ? kEventCombo : gameEvent.EventType;
  const Prefab* bannerTemplate = TemplateAt(EventSprites, entry);
  if (!bannerTemplate) {
    return;
  }
  GameObject& banner = engine().World().Instantiate(*bannerTemplate, Vector3::Zero());
  // The banner's animation plays its sounds through the scene's sound component.
  if (AnimationEvent* hooks = banner.GetComponentInChildren<AnimationEvent>()) {
    hooks->soundHandler = soundHandler;
  }
  if (Animator* animation = banner.GetComponentInChildren<Animator>()) {
    animation->Play(clip);
  }
  if (text) {
    if (UIText* line = banner.GetComponentInChildren<UIText>()) {
      line->text = *text;
    }
  }
  if (EventParent) {
    banner.SetParent(EventParent, true);
  }
  gameEvent.EventSpriteObject = banner.WeakRef();
}

std::string GameEventHandler::RunBannerText(std::size_t count, int blockType, int points) {
  return Logger::Text(count, " ", BlockPluralName(blockType), ": ", points);
}

// Null tells ShowBanner to keep the banner's own line, which differs from an empty text. With
// showText off, counter 4 gives an empty text online but "MEGA COMBO" in single player.
const char* GameEventHandler::ComboText(int comboCounter) const {
  const ComboStep* step = ComboStepOf(comboCounter);
  if (!step) {
    return nullptr;
  }
  if (showText) {
    return step->Text;
  }
  if (Variant == GameVariant::Online) {
    return step->OnlineFollowsShowText ? "" : step->Text;
  }
  return step->SinglePlayerFollowsShowText ? step->SinglePlayerTextOff : step->Text;
}

void GameEventHandler::AnnounceCombo(GameEvent& gameEvent) {
  const int counter = gameEvent.EventComboCounter;
  const char* text = ComboText(counter);
  const std::string line = text ? text : "";
  ShowBanner(gameEvent, "Anims/Event4", text ? &line : nullptr);
  const ComboStep* step = ComboStepOf(counter);
  if (!step) {
    return;
  }
  if (soundHandler) {
    // The voice list must run in the same order as the ladder: a counter of 2 plays entry 0.
    soundHandler->PlayAudioClipDelayed(soundHandler->GameComboVoices, counter - 2, 0.25f, 1.0f, 0.25f);
  }
  IGameServices* services = engine().GameServices();
  // MyTurn is read when the event plays, not when it was queued.
  if (Variant == GameVariant::SinglePlayer && services && multiplayerHandler && multiplayerHandler->MyTurn) {
    services->ReportProgress(step->Achievement, 100.0, [](bool) {});
  }
}

void GameEventHandler::PlayRunVoice(const GameEvent& gameEvent) {
  if (!soundHandler) {
    return;
  }
  const ClipList* voices = soundHandler->RunVoices(gameEvent.BlockType);
  if (!voices) {
    Log().Warning("GameEventHandler: Sound Voice Case Not Found!");
    return;
  }
  // Longer runs draw from the more excited end of the list.
  float low = 0.0f;
  float high = 0.0f;
  // Runs of 4 and 5 share entry 5 as a bound. Other lengths get no voice.
  switch (gameEvent.EventObjects.size()) {
    case 3: low = 0.0f; high = 2.0f; break;
    case 4: low = 3.0f; high = 5.0f; break;
    case 5: low = 5.0f; high = 8.0f; break;
    default: return;
  }
  // Rounding sends a half to the even neighbour: for a run of 3, a draw of 0.4 gives entry 0 and
  // 1.5 gives entry 2.
  const int entry = RoundToInt(Random().Range(low, high));
  const bool fourBananas = gameEvent.BlockType == static_cast<int>(FieldObjectTypes::Banana) &&
                           gameEvent.EventObjects.size() == 4;
  soundHandler->PlayAudioClipDelayed(*voices, entry, 0.2f, 1.0f, fourBananas ? 1.25f : 1.0f);
}

void GameEventHandler::RemoveRun(GameEvent& gameEvent) {
  SceneWorld& world = engine().World();
  const Prefab* charge = TemplateAt(EventChargeEffects, gameEvent.EventType);
  const Prefab* removal = TemplateAt(EventRemoveEffects, gameEvent.EventType);
  for (const ObjRef<FieldObject>& ref : gameEvent.EventObjects) {
    FieldObject* block = ref.get();
    // Blocks may have gone while the event was waiting its turn.
    if (!block) {
      continue;
    }
    GameObject& object = block->gameObject();
    // The block stays in the scene for another 1.5 seconds, so its collider is switched off right
    // away.
    if (auto* collider = object.GetComponent<BoxCollider>()) {
      collider->enabled = false;
    }
    // This only sets a time to go, so the object can still be read below.
    world.Destroy(object, kRemovalLength);
    const Vector3 position = object.transform.Position();
    if (charge) {
      GameObject& glow = world.Instantiate(*charge, position + Vector3{0.0f, 0.0f, -0.125f});
      auto* timed = glow.GetComponent<ParticleEffectHandler>();
      if (!timed) {
        timed = &glow.AddComponent<ParticleEffectHandler>();
      }
      timed->SetDestroyDelay(kRemovalLength);
      // The removal effect is handed to the glow, so without a charge template it does not appear
      // either.
      if (removal) {
        timed->SetDeathEffectTemplate(*removal, kRemovalLength);
      }
    }
    LaunchPointToken(position, gameEvent.EventPoints);
  }
  if (soundHandler) {
    soundHandler->PlayAudioClip(GameSound::Charge1, 0.075f, 1.0f, kRemovalLength);
    soundHandler->PlayAudioClipDelayed(GameSound::Explosion1, 0.15f, 1.0f, 1.5f);
    soundHandler->PlayAudioClipDelayed(GameSound::Chime, 0.15f, 1.0f, 1.0f);
    soundHandler->PlayAudioClipDelayed(GameSound::Chime2, 0.15f, 1.0f, 3.0f);
  }
  // Outside the loop on purpose: a run of three blocks worth 30 points adds 30, not 90, although
  // each token carries the full 30.
  if (pointHandler) {
    pointHandler->AddPoints(gameEvent.EventPoints, kPointCountDelay);
  }
  gameEvent.DeleteOffset = kNotScheduled;
}

// Sends a token from the block's place on the screen to the label of the side whose turn it is.
// Without a match controller the remote label is used, and without a label the token heads for the
// origin.
void GameEventHandler::LaunchPointToken(Vector3 blockPosition, int points) {
  if (!PointEffectTemplate) {
    return;
  }
  const Vector3 start = MainCamera ? MainCamera->WorldToScreenPoint(blockPosition) : blockPosition;
  const bool local = multiplayerHandler && multiplayerHandler->MyTurn;
  GameObject* label = local ? LocalPointLabel : RemotePointLabel;
  const Vector3 end = label ? label->transform.Position() : Vector3::Zero();

  GameObject& token =
      engine().World().Instantiate(PointEffectTemplate, blockPosition, Quaternion::Identity(), RootUICanvas);
  auto* flight = &EnsureVariantComponent<PointEffectHandler, SP_PointEffectHandler>(token, Variant);
  flight->EventPoints = points;
  flight->multiplayerHandler = multiplayerHandler;
  flight->gameCanvas = RootUICanvas;
  // The middle point takes x from the end and y from the start: from (300, 900) to (100, 1800) it
  // is (100, 900).
  flight->SetCoordinates(start, Vector3{end.x, start.y, 0.0f}, end);
  token.transform.SetPosition(start);
  flight->SetStartDelay(kRemovalLength);
  flight->EffectLength = kRemovalLength;
}

void GameEventHandler::CreateRefillBlocks(GameEvent& gameEvent) {
  if (!gameEvent.FillBlocksCreated) {
    const Prefab* blockTemplate =
        multiplayerHandler && multiplayerHandler->FieldCubeTemplate ? &multiplayerHandler->FieldCubeTemplate : nullptr;
    for (int i = 0; i < 5; ++i) {
      // A column holds five cells; a refill received from elsewhere is not trusted beyond that.
      const int count = std::clamp(gameEvent.FillRows[static_cast<std::size_t>(i)], 0, 5);
      for (int j = 0; j < count; ++j) {
        // FillBlockTypes is one flat list, read column after column, and addindex keeps the place
        // in it across columns. Once it runs out, the remaining columns get nothing.
        if (!blockTemplate || gameEvent.addindex >= static_cast<int>(gameEvent.FillBlockTypes.size())) {
          break;
        }
        // Columns fill from the top down, and each block starts 8 units above its rest: in column
        // 2 the first goes from (2, 12) to (2, 4), the second from (2, 11) to (2, 3).
        const Vector3 rest{static_cast<float>(i), static_cast<float>(4 - j), 0.0f};
        const Vector3 start{static_cast<float>(i), static_cast<float>(12 - j), 0.0f};
        GameObject& object = engine().World().Instantiate(*blockTemplate, start);
        FieldObject* block = object.GetComponent<FieldObject>();
        if (block) {
          block->SetObjectType(gameEvent.FillBlockTypes[static_cast<std::size_t>(gameEvent.addindex)]);
        }
        // The three lists must grow together, even when the object has no FieldObject, because
        // MoveRefill pairs them by index.
        gameEvent.FillTargetPositions.push_back(rest);
        gameEvent.FillStartPositions.push_back(start);
        gameEvent.blocks.emplace_back(block);
        ++gameEvent.addindex;
      }
    }
    gameEvent.FillBlocksCreated = true;
  }
}

// Creates the blocks on the first call, then slides them by the share of MoveDuration that has
// passed. After 0.75 of 1.5 seconds, a block falling from 12 to 4 is at 8. From t = 1 on it is set
// exactly on its target. Finish does not place the blocks, so the event has to last at least as
// long as the move.
void GameEventHandler::MoveRefill(GameEvent& gameEvent) {
  CreateRefillBlocks(gameEvent);
  gameEvent.MoveTime += Time().deltaTime;
  const float t = gameEvent.MoveTime / gameEvent.MoveDuration;
  for (std::size_t k = 0; k < gameEvent.blocks.size(); ++k) {
    if (FieldObject* block = gameEvent.blocks[k].get()) {
      const Vector3 to = gameEvent.FillTargetPositions[k];
      block->transform().SetPosition(t < 1.0f ? Vector3::Lerp(gameEvent.FillStartPositions[k], to, t) : to);
    }
  }
}

// The event type picks the template. Blocks that no longer exist are skipped, so an end effect
// appears only at those still there.
void GameEventHandler::SpawnAtObjects(const GameEvent& gameEvent, const std::vector<Prefab>& templates,
                                      float lifetime) {
  const Prefab* effect = TemplateAt(templates, gameEvent.EventType);
  if (!effect) {
    return;
  }
  for (const ObjRef<FieldObject>& ref : gameEvent.EventObjects) {
    if (FieldObject* block = ref.get()) {
      engine().World().Destroy(engine().World().Instantiate(*effect, block->transform().Position()), lifetime);
    }
  }
}

void GameEventHandler::ShowArrows(bool left, bool right) {
  if (UI_LeftPlayer_Arrow) {
    UI_LeftPlayer_Arrow->SetActive(left);
  }
  if (UI_RightPlayer_Arrow) {
    UI_RightPlayer_Arrow->SetActive(right);
  }
}

}  // namespace mb
