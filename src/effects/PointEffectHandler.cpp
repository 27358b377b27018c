/*
 * Takes a token through waiting, flight and end by comparing the clock with stored moments, each
 * set back to kNotScheduled once used. Coordinates, length and start delay must be set before the
 * launch; Update then launches, flies and ends the token, in that order. The position follows
 * summed smoothed intervals but the end follows the clock, so the two may finish slightly apart.
 * Dots, bursts and the death effect are not children of the token, so its removal leaves them in
 * place.
 */
#include "effects/PointEffectHandler.h"

#include "effects/ParticleEffectHandler.h"
#include "effects/PointEndEffectHandler.h"
#include "effects/PointEffectTrailHandler.h"
#include "effects/QuadraticCurve.h"
#include "engine/Engine.h"
#include "engine/UI.h"

namespace mb {

void PointEffectHandler::Start() {
  if (gameCanvas && transform().Parent() != gameCanvas) {
    gameObject().SetParent(gameCanvas, true);
  }
  EffectTransform = &transform();
}

Vector3 PointEffectHandler::GetQuadraticCoordinates(float t, Vector3 p0, Vector3 c0, Vector3 p1) {
  return mb::GetQuadraticCoordinates(t, p0, c0, p1);
}

Vector3 PointEffectHandler::GetQuadraticCoordinates(Vector3 p0, Vector3 c0, Vector3 p1) {
  // This moves EffectTime on, so a second call in one frame would speed up the flight. Plot uses
  // the pure form, which leaves it alone.
  return AdvanceAlongCurve(EffectTime, EffectLength, Time().smoothDeltaTime, p0, c0, p1);
}

void PointEffectHandler::SetCoordinates(Vector3 startPoint, Vector3 midPoint, Vector3 endPoint) {
  StartPoint = startPoint;
  MiddlePoint = midPoint;
  EndPoint = endPoint;
}

// A delay of 0 launches at the next Update. A start that comes due during a flight is dropped, not
// queued.
void PointEffectHandler::SetStartDelay(float delay) { EffectStartDelay = Time().time + delay; }

void PointEffectHandler::SetDeathEffectTemplate(const Prefab& deathEffect, float lifeTime) {
  UseDeathEffect = true;
  DeathEffect = deathEffect;
  DeathEffectLifeTime = Time().time + lifeTime;
}

void PointEffectHandler::ActivateEffect() {
  if (UIImage* image = gameObject().GetComponentInChildren<UIImage>()) {
    image->enabled = true;
  }
}

void PointEffectHandler::Update() {
  const float now = Time().time;
  if (now >= EffectStartDelay) {
    EffectStartDelay = kNotScheduled;
    if (!EffectActive) {
      Launch(now);
    }
  }
  // Progress is tested before this frame's step: with a length of 1, an EffectTime of 0.99 passes
  // and a step of 0.02 evaluates the curve at 1.01. After that the token stays where it is until
  // End.
  if (EffectActive && FlightProgress(EffectTime, EffectLength) <= 1.0f) {
    Fly(now);
  }
  if (now >= EffectDestroyTime) {
    End();
  }
  DebugLines.clear();
  if (DebugModeEnabled) {
    DrawDebug();
  }
}

void PointEffectHandler::Launch(float now) {
  ActivateEffect();
  EffectTime = 0.0f;
  EffectActive = true;
  // A launch at 10 with a length of 1.5 ends at 11.5, and the first dot is due at 10.025.
  EffectDestroyTime = now + EffectLength;
  NextTrailSpawnTime = now + TrailSpawnInterval;
}

void PointEffectHandler::Fly(float now) {
  // The position comes first because it advances EffectTime, which sets the spin: 0.25 seconds
  // gives 90 degrees. A dot spawned below copies both.
  transform().SetPosition(GetQuadraticCoordinates(StartPoint, MiddlePoint, EndPoint));
  transform().SetRotation(Quaternion::AngleAxis(EffectTime * 360.0f, Vector3::Forward()));
  // Checked once per frame, so a slow frame leaves one dot, never a clump.
  if (now >= NextTrailSpawnTime) {
    SpawnTrailDot();
    NextTrailSpawnTime = now + TrailSpawnInterval;
  }
}

void PointEffectHandler::End() {
  EffectDestroyTime = kNotScheduled;
  // Bursts and death effect take their place from the token, so they are spawned before its
  // removal is requested.
  SpawnEndBursts();
  EffectActive = false;
  if (UseDeathEffect) {
    SpawnDeathEffect();
    UseDeathEffect = false;
  }
  engine().World().Destroy(gameObject(), kFinalDelay);
}

void PointEffectHandler::SpawnTrailDot() {
  if (!TrailEffectTemplate) {
    return;
  }
  // Each dot keeps the token's turn at the moment it was left behind.
  GameObject& dot = engine().World().Instantiate(TrailEffectTemplate, transform().Position(),
                                                 transform().Rotation(), gameCanvas);
  if (auto* trail = dot.GetComponent<PointEffectTrailHandler>()) {
    trail->gameCanvas = gameCanvas;
  }
}

void PointEffectHandler::SpawnEndBursts() {
  if (!EndEffectTemplate) {
    return;
  }
  for (int k = 0; k < kEndBursts; ++k) {
    GameObject& burst = engine().World().Instantiate(EndEffectTemplate, transform().Position(),
                                                     Quaternion::Identity(), gameCanvas);
    if (auto* end = burst.GetComponent<PointEndEffectHandler>()) {
      end->gameCanvas = gameCanvas;
      // The starts are 0, 0.2, 0.4, 0.6 and 0.8 seconds; with a fade of 0.6 neighbouring bursts
      // overlap.
      end->SetStartTime(kEndBurstSpacing * static_cast<float>(k), kEndBurstFadeOut);
    }
  }
}

void PointEffectHandler::SpawnDeathEffect() {
  if (!DeathEffect) {
    return;
  }
  GameObject& death = engine().World().Instantiate(DeathEffect, transform().Position());
  ParticleEffectHandler* timed = death.GetComponent<ParticleEffectHandler>();
  // A template without a timer gets one here, so the death effect does not stay for good. The
  // default delay of 1 second plus the timer's own final delay makes about 1.1.
  if (!timed) {
    timed = &death.AddComponent<ParticleEffectHandler>();
  }
  timed->SetDestroyDelay(DeathEffectDestroyDelay);
}

void PointEffectHandler::DrawDebug() {
  DebugLines.push_back({StartPoint, MiddlePoint, kDebugRed});
  DebugLines.push_back({MiddlePoint, EndPoint, kDebugRed});
  DebugLines.push_back({EndPoint, StartPoint, kDebugRed});
  Plot(StartPoint, MiddlePoint, EndPoint);
}

void PointEffectHandler::Plot(Vector3 p0, Vector3 c0, Vector3 p1) {
  LastPlotPosition = StartPoint;
  for (int i = 0; static_cast<float>(i) < DebugLineSections; ++i) {
    // Dividing by one less than the count puts the last sample on the curve's end: 10 sections
    // give t = 0, 1/9 and so on up to 1. The count must therefore be above 1.
    const float t = static_cast<float>(i) / (DebugLineSections - 1.0f);
    const Vector3 at = GetQuadraticCoordinates(t, p0, c0, p1);
    DebugLines.push_back({LastPlotPosition, at, kDebugGreen});
    LastPlotPosition = at;
  }
}

}  // namespace mb
