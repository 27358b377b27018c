#pragma once
// The win condition: the lead as one number, and the lead indicator that slides towards the
// leading player as points are credited, while the two characters react to each award.

#include "board/BoardHooks.h"
#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace mb {

class Animator;
class GameEventHandler;
class GameHandler;
class GameObject;
class MatchController;
class SoundHandler;
class UIText;

class ConditionHandler : public WinCondition {
 public:
  explicit ConditionHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Start() override;
  void Update() override;

  // An award has been added to the totals: recompute the lead, let the characters react and
  // send the indicator on its way. type and points do not enter the lead; the totals do.
  void AddPoints(bool local, int type, int points);
  void ShowVerdict(bool localWon) override;

  const GameVariant Variant;

  // Companions on the same scene object (sp_ names in single player).
  MatchController* multiplayerHandler = nullptr;
  GameHandler* gameHandler = nullptr;
  GameEventHandler* gameEventHandler = nullptr;
  SoundHandler* soundHandler = nullptr;

  GameObject* IndicatorTransform = nullptr;
  // The lead in points beside the indicator, in the leading side's colour; empty when level.
  UIText* LeadText = nullptr;
  Color LocalLeadColor;
  Color RemoteLeadColor;
  float PointWinDelta = 500.0f;
  float IndicatorHalfRange = 10.0f;  // travel from the middle to either end, parent units
  bool UpdateIndicator = false;
  // (opponent's points - local points) / PointWinDelta, clamped to [-1, 1]: -1 means the
  // local player leads by the winning margin, +1 the opponent does.
  float MoveTime = 0.0f;
  float MoveDuration = 3.0f;
  Vector3 StartPosition;
  Animator* localape = nullptr;
  Animator* remoteape = nullptr;

 private:
  // The side's character gets one trigger, the other side's the other.
  void Cue(bool local, const char* itsTrigger, const char* otherTrigger);
};

class SP_ConditionHandler : public ConditionHandler {
 public:
  SP_ConditionHandler() : ConditionHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
