#pragma once
// A point token: it waits on the screen overlay, then flies along a quadratic curve from a
// cleared block to the scoring player's point label, spinning once per second of flight,
// leaving a trail of shrinking dots and ending in five staggered bursts.

#include <vector>

#include "common/Variant.h"
#include "effects/DebugLine.h"
#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace mb {

class MatchController;

class PointEffectHandler : public Component {
 public:
  explicit PointEffectHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Start() override;
  void Update() override;

  // The end of a flight: this many bursts, this far apart, each fading out this long.
  static constexpr int kEndBursts = 5;
  static constexpr float kEndBurstSpacing = 0.2f;
  static constexpr float kEndBurstFadeOut = 0.6f;
  // The token goes this long after its flight has ended.
  static constexpr float kFinalDelay = 0.1f;

  // The pure form: the curve point at t.
  static Vector3 GetQuadraticCoordinates(float t, Vector3 p0, Vector3 c0, Vector3 p1);
  // The advancing form: adds the smoothed frame interval to EffectTime first, then evaluates
  // at EffectTime / EffectLength (unclamped).
  Vector3 GetQuadraticCoordinates(Vector3 p0, Vector3 c0, Vector3 p1);

  void SetCoordinates(Vector3 startPoint, Vector3 midPoint, Vector3 endPoint);
  void SetStartDelay(float delay);
  void SetEffectLength(float length) { EffectLength = length; }
  void SetDeathEffectTemplate(const Prefab& deathEffect, float lifeTime);
  // Shows the token's image; a template whose image starts hidden stays unseen while waiting.
  void ActivateEffect();
  // Samples the curve into green debug lines.
  void Plot(Vector3 p0, Vector3 c0, Vector3 p1);

  const GameVariant Variant;

  bool DebugModeEnabled = false;
  MatchController* multiplayerHandler = nullptr;  // sp_SingleplayerHandler in single player
  GameObject* gameCanvas = nullptr;
  bool UIPointEventActive = false;
  Prefab TrailEffectTemplate;
  Prefab EndEffectTemplate;
  float TrailSpawnInterval = 0.025f;
  float NextTrailSpawnTime = kNotScheduled;
  Vector3 StartPoint;
  Vector3 MiddlePoint;
  Vector3 EndPoint;
  bool EffectActive = false;
  float EffectLength = 0.0f;
  float EffectTime = 0.0f;
  float EffectStartDelay = kNotScheduled;
  float EffectDestroyTime = kNotScheduled;
  bool UseDeathEffect = false;
  Prefab DeathEffect;
  float DeathEffectLifeTime = kNotScheduled;
  float DeathEffectDestroyDelay = 1.0f;  // how long a spawned death effect lives
  Vector3 LastPlotPosition;
  float DebugLineSections = 10.0f;
  Transform* EffectTransform = nullptr;
  int EventPoints = 0;  // carried for the scoring, not shown

  // The debug lines of the current frame, while DebugModeEnabled.
  std::vector<DebugLine> DebugLines;

 private:
  void Launch(float now);
  void Fly(float now);
  void End();
  void SpawnTrailDot();
  void SpawnEndBursts();
  void SpawnDeathEffect();
  void DrawDebug();
};

class SP_PointEffectHandler : public PointEffectHandler {
 public:
  SP_PointEffectHandler() : PointEffectHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
