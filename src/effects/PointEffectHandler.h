#pragma once
// A point token: it waits on the screen overlay, then flies along a quadratic curve from a
// cleared block to the scoring player's point label, spinning once per second of flight.

#include <limits>

#include "common/Variant.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace mb {

class MatchController;

class PointEffectHandler : public Component {
 public:
  explicit PointEffectHandler(GameVariant variant = GameVariant::Online) : Variant(variant) {}

  void Start() override;
  void Update() override;

  // The advancing form: adds the smoothed frame interval to EffectTime first, then evaluates
  // at EffectTime / EffectLength (unclamped).
  Vector3 GetQuadraticCoordinates(Vector3 p0, Vector3 c0, Vector3 p1);

  void SetCoordinates(Vector3 startPoint, Vector3 midPoint, Vector3 endPoint);
  void SetStartDelay(float delay);
  void SetEffectLength(float length) { EffectLength = length; }
  void SetDeathEffectTemplate(const Prefab& deathEffect, float lifeTime);
  // Shows the token's image; a template whose image starts hidden stays unseen while waiting.
  void ActivateEffect();

  const GameVariant Variant;

  MatchController* multiplayerHandler = nullptr;  // sp_SingleplayerHandler in single player
  GameObject* gameCanvas = nullptr;
  Vector3 StartPoint;
  Vector3 MiddlePoint;
  Vector3 EndPoint;
  bool EffectActive = false;
  float EffectLength = 0.0f;
  float EffectTime = 0.0f;
  float EffectStartDelay = std::numeric_limits<float>::infinity();
  float EffectDestroyTime = std::numeric_limits<float>::infinity();
  bool UseDeathEffect = false;
  Prefab DeathEffect;
  float DeathEffectLifeTime = std::numeric_limits<float>::infinity();
  float DeathEffectDestroyDelay = 1.0f;  // how long a spawned death effect lives
  int EventPoints = 0;                   // carried for the scoring, not shown
};

class SP_PointEffectHandler : public PointEffectHandler {
 public:
  SP_PointEffectHandler() : PointEffectHandler(GameVariant::SinglePlayer) {}
};

}  // namespace mb
