#pragma once
// The queue of timed game events of a game scene. Producers append; the queue presents one
// event at a time, in order, and the board driver waits while it is busy. When it has run
// empty, LastEventType tells the driver what to do next.

#include <deque>
#include <string>
#include <vector>

#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/Scene.h"
#include "events/GameEvent.h"

namespace mb {

class Camera;
class MatchController;
class PointHandler;
class SoundHandler;

class GameEventHandler : public Component {
 public:
  explicit GameEventHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Start() override;
  void Update() override;

  // Appends the event and remembers its type as the last added. Turn banners are appended to
  // GameEvents directly so that they leave LastAddedEventType alone.
  void AddEvent(GameEvent gameEvent);

  // One instance of the first removal effect at a position, gone after lifetime seconds.
  void SpawnRemoveEffect(Vector3 position, float lifetime);

  // Creates a refill event's new blocks above their columns, once; the event slides them in.
  void CreateRefillBlocks(GameEvent& gameEvent);

  // The banner line of a combo, or nullptr when the banner keeps its own text.
  const char* ComboText(int comboCounter) const;
  // The banner of a cleared run names its blocks: "3 coins: 154".
  static std::string RunBannerText(std::size_t count, int blockType, int points);
  static constexpr const char* kLocalTurnText = "Your Turn";
  static constexpr const char* kOpponentTurnText = "Opponent\u2019s Turn";

  const GameVariant Variant;

  // Companions on the same scene object (sp_SingleplayerHandler, sp_SoundHandler and
  // sp_PointHandler in single player).
  MatchController* multiplayerHandler = nullptr;
  SoundHandler* soundHandler = nullptr;
  PointHandler* pointHandler = nullptr;

  // Scene content.
  GameObject* RootUICanvas = nullptr;  // point tokens fly on it
  GameObject* EventParent = nullptr;   // banners are placed under it
  Camera* MainCamera = nullptr;        // projects cleared blocks to the screen; found if unset
  std::vector<Prefab> EventSprites;    // banner by event type; the refill shares entry 4
  std::vector<Prefab> EventSpawnEffects;
  std::vector<Prefab> EventEndEffects;
  std::vector<Prefab> EventChargeEffects;
  std::vector<Prefab> EventRemoveEffects;
  Prefab PointEffectTemplate;           // the point token
  GameObject* LocalPointLabel = nullptr;   // screen position the local player's tokens fly to
  GameObject* RemotePointLabel = nullptr;  // the opponent's
  GameObject* UI_LeftPlayer_Arrow = nullptr;   // UI_Lplayer in the single-player scene
  GameObject* UI_RightPlayer_Arrow = nullptr;  // UI_Rplayer in the single-player scene

  bool IsPlayingEvent = false;
  int LastEventType = -1;
  int LastAddedEventType = -1;
  std::deque<GameEvent> GameEvents;
  int ComboCounter = 0;
  bool showText = true;

 private:
  void FindCompanions();
  void Present(GameEvent& gameEvent);
  void Finish(GameEvent& gameEvent);
  // Everything an event does once, when it first shows: its banner, voices and sounds.
  void Announce(GameEvent& gameEvent);
  void ShowBanner(GameEvent& gameEvent, const char* clip, const std::string* text);
  void PlayRunVoice(const GameEvent& gameEvent);
  void AnnounceCombo(GameEvent& gameEvent);
  void RemoveRun(GameEvent& gameEvent);
  void LaunchPointToken(Vector3 blockPosition, int points);
  void MoveRefill(GameEvent& gameEvent);
  void SpawnAtObjects(const GameEvent& gameEvent, const std::vector<Prefab>& templates, float lifetime);
  void ShowArrows(bool left, bool right);
};

class SP_GameEventHandler : public GameEventHandler {
 public:
  SP_GameEventHandler() : GameEventHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
