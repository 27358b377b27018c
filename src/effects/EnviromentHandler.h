#pragma once
// The sky of a scene: it starts full of clouds spread over its width, lets them drift to the
// right, removes those that leave past the right edge, and sends new ones in from the left.
// Positions are in the sky object's own frame (the world's, when the sky sits at the origin).

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace mb {

class RandomSource;

// One cloud in the sky: its object and how fast it drifts, in units per second.
struct Cloud {
  // Sizes the cloud and picks its speed; larger clouds drift faster.
  Cloud(GameObject& cloud, Vector2 cloudScaleBounds, Vector2 cloudSpeedBounds, RandomSource& random);

  GameObject* CloudObject = nullptr;
  float Speed = 0.0f;
  // Notices when the object has gone some other way (a scene change).
  std::weak_ptr<GameObject> Alive;
};

class EnviromentHandler : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Start() override;
  void Update() override;

  // Where the sky starts full, where new clouds come in and where they leave.
  static constexpr float kFillHalfWidth = 12.5f;
  static constexpr float kEntryX = -15.0f;
  static constexpr float kExitX = 15.0f;

  void FillSkyWithClouds();
  void SpawnCloud();
  // Which template a new cloud is made from: uniform over all but the last one.
  int PickTemplate();

  std::vector<Prefab> CloudTemplates;
  int MaxClouds = 15;
  Vector2 SpawnIntervalBounds{8.0f, 16.0f};  // seconds, min and max
  Vector2 CloudScaleBounds{1.0f, 2.0f};
  Vector2 CloudSpeedBounds{0.2f, 0.5f};
  float NextSpawnTime = 0.0f;
  std::vector<Cloud> Clouds;

 private:
  void PlaceCloud(int templateIndex, Vector3 at);
  void Drift();
};

}  // namespace mb
