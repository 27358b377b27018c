#include "effects/PointEffectHandler.h"

#include "effects/ParticleEffectHandler.h"
#include "effects/QuadraticCurve.h"
#include "engine/Engine.h"
#include "engine/UI.h"

namespace mb {

void PointEffectHandler::Start() {
  if (gameCanvas && transform().Parent() != gameCanvas) {
    gameObject().SetParent(gameCanvas, true);
  }
}

Vector3 PointEffectHandler::GetQuadraticCoordinates(Vector3 p0, Vector3 c0, Vector3 p1) {
  EffectTime += Time().smoothDeltaTime;
  const float t = EffectLength > 0.0f ? EffectTime / EffectLength : 1.0f;
  return mb::GetQuadraticCoordinates(t, p0, c0, p1);
}

void PointEffectHandler::SetCoordinates(Vector3 startPoint, Vector3 midPoint, Vector3 endPoint) {
  StartPoint = startPoint;
  MiddlePoint = midPoint;
  EndPoint = endPoint;
}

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
    EffectStartDelay = std::numeric_limits<float>::infinity();
    if (!EffectActive) {
      ActivateEffect();
      EffectTime = 0.0f;
      EffectActive = true;
      EffectDestroyTime = now + EffectLength;
    }
  }
  const float progress = EffectLength > 0.0f ? EffectTime / EffectLength : 1.0f;
  if (EffectActive && progress <= 1.0f) {
    transform().SetPosition(GetQuadraticCoordinates(StartPoint, MiddlePoint, EndPoint));
    transform().SetRotation(Quaternion::AngleAxis(EffectTime * 360.0f, Vector3::Forward()));
  }
  if (now >= EffectDestroyTime) {
    EffectDestroyTime = std::numeric_limits<float>::infinity();
    EffectActive = false;
    if (UseDeathEffect) {
      UseDeathEffect = false;
      if (DeathEffect) {
        GameObject& death = engine().World().Instantiate(DeathEffect, transform().Position());
        ParticleEffectHandler* timed = death.GetComponent<ParticleEffectHandler>();
        if (!timed) {
          timed = &death.AddComponent<ParticleEffectHandler>();
        }
        timed->SetDestroyDelay(DeathEffectDestroyDelay);
      }
    }
    engine().World().Destroy(gameObject(), 0.1f);
  }
}

}  // namespace mb
