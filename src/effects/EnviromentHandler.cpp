/*
 * Start fills the sky up to MaxClouds in one go; after that Update adds at most one cloud a frame,
 * then moves them all and drops those that are done. Both ways of adding go through PickTemplate
 * and PlaceCloud, which makes the object a child of the sky and records it in Clouds. The draws
 * share the EffectRandom stream, so changing their number or order changes later visual draws too.
 */
#include "effects/EnviromentHandler.h"

#include <algorithm>

#include "effects/EffectRandom.h"
#include "engine/Engine.h"

namespace mb {

namespace {
// Templates 0 and 1 are the low-hanging clouds; the rest sit a little higher.
bool LowCloud(int templateIndex) { return templateIndex < 2; }
}  // namespace

Cloud::Cloud(GameObject& cloud, Vector2 cloudScaleBounds, Vector2 cloudSpeedBounds, RandomSource& random)
    : CloudObject(&cloud), Alive(cloud.WeakRef()) {
  const float s = random.Range(cloudScaleBounds.x, cloudScaleBounds.y);
  cloud.transform.localScale = Vector3{s, s, 1.0f};
  // The scale multiplies the speed: with the default bounds it runs from 1 * 0.2 = 0.2 to 2 * 0.5
  // = 1 unit per second.
  Speed = s * random.Range(cloudSpeedBounds.x, cloudSpeedBounds.y);
}

void EnviromentHandler::Start() { FillSkyWithClouds(); }

int EnviromentHandler::PickTemplate() {
  // The range stops short of the last template, so that one never comes up; with a single
  // template the range is empty and it is template 0.
  const int count = static_cast<int>(CloudTemplates.size());
  // Four templates give 0, 1 or 2. Both callers turn away an empty list first, which would make
  // the upper bound -1.
  return EffectRandom::Of(engine()).RangeExclusive(0, count - 1);
}

void EnviromentHandler::FillSkyWithClouds() {
  if (CloudTemplates.empty()) {
    return;
  }
  RandomSource& random = EffectRandom::Of(engine());
  for (int i = 0; i < MaxClouds; ++i) {
    const int a = PickTemplate();
    const float x = random.Range(-kFillHalfWidth, kFillHalfWidth);
    const float y = LowCloud(a) ? random.Range(1.5f, 6.0f) : random.Range(2.0f, 7.0f);
    PlaceCloud(a, Vector3{x, y, 0.0f});
  }
}

void EnviromentHandler::SpawnCloud() {
  if (CloudTemplates.empty()) {
    return;
  }
  RandomSource& random = EffectRandom::Of(engine());
  const int a = PickTemplate();
  const float y = LowCloud(a) ? random.Range(0.5f, 6.0f) : random.Range(0.0f, 6.0f);
  PlaceCloud(a, Vector3{kEntryX, y, 0.0f});
}

void EnviromentHandler::PlaceCloud(int templateIndex, Vector3 at) {
  const Prefab& prefab = CloudTemplates[static_cast<std::size_t>(templateIndex)];
  // Instantiate is given a world position, so the point is converted first; the local values are
  // then set outright to hold whatever the sky's own transform is.
  GameObject& cloud = engine().World().Instantiate(prefab, transform().TransformPoint(at), Quaternion::Identity(),
                                                   &gameObject());
  cloud.transform.localPosition = at;
  cloud.transform.localRotation = Quaternion::Identity();
  Clouds.emplace_back(cloud, CloudScaleBounds, CloudSpeedBounds, EffectRandom::Of(engine()));
}

void EnviromentHandler::Update() {
  const float now = Time().time;
  // The spawn time stays put while the sky is full, so if it has already passed when a cloud
  // leaves, the next frame sends a new one.
  if (static_cast<int>(Clouds.size()) < MaxClouds && now >= NextSpawnTime) {
    SpawnCloud();
    NextSpawnTime = now + EffectRandom::Of(engine()).Range(SpawnIntervalBounds.x, SpawnIntervalBounds.y);
  }
  Drift();
}

void EnviromentHandler::Drift() {
  const float interval = Time().smoothDeltaTime;
  std::erase_if(Clouds, [&](const Cloud& cloud) {
    // Alive is tested first because CloudObject dangles once the object is freed.
    if (cloud.Alive.expired() || cloud.CloudObject->IsDestroyed()) {
      return true;
    }
    GameObject* object = cloud.CloudObject;
    object->transform.localPosition.x += cloud.Speed * interval;
    if (object->transform.localPosition.x >= kExitX) {
      engine().World().Destroy(*object);
      return true;
    }
    return false;
  });
}

}  // namespace mb
