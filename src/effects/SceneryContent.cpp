#include "effects/SceneryContent.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "effects/EnviromentHandler.h"
#include "effects/SceneryMotion.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Sprite.h"

namespace mb {

namespace {

// Distance of the backdrop from the camera, and the layout's portrait shape.
constexpr float kBackdropDistance = 30.0f;
constexpr float kLayoutAspect = 1080.0f / 1920.0f;
// A little larger than the view, so no edge shows however the frame is rounded.
constexpr float kOverscan = 1.04f;

// The backdrop's plane as seen through the camera: a point given as fractions of the picture,
// x from the left and y from the top, at a depth a little in front of the picture.
struct Backdrop {
  Vector3 centre;
  float width = 0.0f;
  float height = 0.0f;

  Vector3 At(float fromLeft, float fromTop, float inFront) const {
    return centre + Vector3{(fromLeft - 0.5f) * width, (0.5f - fromTop) * height, -inFront};
  }
};

Backdrop BackdropOf(const Camera& camera) {
  const float halfHeight = kBackdropDistance * std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
  Backdrop backdrop;
  backdrop.centre = camera.transform().Position() + Vector3{0.0f, 0.0f, kBackdropDistance};
  backdrop.height = 2.0f * halfHeight * kOverscan;
  backdrop.width = backdrop.height * kLayoutAspect;
  return backdrop;
}

GameObject& Picture(SceneWorld& world, const std::string& name, const char* sprite, Vector3 at, Vector3 scale,
                    float alpha) {
  GameObject& object = world.Create(name);
  object.transform.localPosition = at;
  object.transform.localScale = scale;
  auto& picture = object.AddComponent<SpriteRenderer>();
  picture.sprite = Sprite{sprite};
  picture.color.a = alpha;
  return object;
}

// Four cloud looks. The sky never picks the last template, so the fourth is the rarest look
// by design: it never comes up, and the sky keeps three in play.
std::vector<Prefab> CloudTemplates() {
  struct Look {
    float alpha, swaySpeed, swayOffset;
  };
  constexpr std::array<Look, 4> kLooks{{{0.98f, 0.5f, 0.0f}, {0.9f, 0.4f, 2.0f}, {0.8f, 0.45f, 4.0f}, {0.7f, 0.35f, 1.0f}}};
  std::vector<Prefab> templates;
  for (const Look& look : kLooks) {
    templates.push_back(Prefab{"Cloud", [look](GameObject& object) {
                                 auto& picture = object.AddComponent<SpriteRenderer>();
                                 picture.sprite = Sprite{"Scene/Cloud"};
                                 picture.color.a = look.alpha;
                                 auto& sway = object.AddComponent<EnviromentRotator>();
                                 sway.Strengh = 1.5f;
                                 sway.Speed = look.swaySpeed;
                                 sway.Offset = look.swayOffset;
                               }});
  }
  return templates;
}

EnviromentHandler& BuildSky(SceneWorld& world, const Backdrop& backdrop) {
  GameObject& sky = world.Create("Sky");
  // The clouds' band runs from just above the board up to under the name plates.
  sky.transform.localPosition = backdrop.At(0.5f, 0.5f, 0.5f) + Vector3{0.0f, 0.18f * backdrop.height, 0.0f};
  auto& clouds = sky.AddComponent<EnviromentHandler>();
  clouds.CloudTemplates = CloudTemplates();
  clouds.SpawnIntervalBounds = {4.0f, 9.0f};
  clouds.CloudScaleBounds = {3.5f, 6.5f};
  clouds.CloudSpeedBounds = {0.1f, 0.25f};
  return clouds;
}

void BuildWater(SceneWorld& world, const Backdrop& backdrop) {
  // Glints on the lagoon, each bobbing at its own pace; two of them rock sideways instead.
  struct Glint {
    float x, y, size, speed, offset;
    bool sideways;
  };
  constexpr std::array<Glint, 5> kGlints{{{0.12f, 0.80f, 0.9f, 1.1f, 0.0f, false},
                                          {0.33f, 0.86f, 0.7f, 0.9f, 1.3f, true},
                                          {0.55f, 0.79f, 0.8f, 1.2f, 2.1f, false},
                                          {0.70f, 0.88f, 0.6f, 1.0f, 0.7f, true},
                                          {0.92f, 0.82f, 0.8f, 1.3f, 2.9f, false}}};
  for (const Glint& g : kGlints) {
    const float size = g.size * backdrop.width * 0.06f;
    GameObject& glint = Picture(world, "LagoonGlint", "Effect/Trail", backdrop.At(g.x, g.y, 0.2f),
                                Vector3{size, size * 0.5f, 1.0f}, 0.55f);
    auto& bob = glint.AddComponent<WaterHandler>();
    bob.XAxis = g.sideways;
    bob.YAxis = !g.sideways;
    bob.Strengh = g.sideways ? 0.35f : 0.12f;
    bob.Speed = g.speed;
    bob.Offset = g.offset;
  }
  // Spray where the waterfall meets the lagoon.
  for (int i = 0; i < 3; ++i) {
    const float size = backdrop.width * (0.08f + 0.02f * static_cast<float>(i));
    GameObject& spray = Picture(world, "FallSpray", "Effect/Smoke",
                                backdrop.At(0.80f + 0.035f * static_cast<float>(i - 1), 0.715f, 0.3f),
                                Vector3{size, size * 0.6f, 1.0f}, 0.75f);
    auto& bob = spray.AddComponent<WaterHandler>();
    bob.Strengh = 0.15f;
    bob.Speed = 2.5f + 0.4f * static_cast<float>(i);
    bob.Offset = 0.9f * static_cast<float>(i);
  }
}

}  // namespace

Scenery BuildScenery(Engine& engine, const Camera& camera) {
  SceneWorld& world = engine.World();
  const Backdrop backdrop = BackdropOf(camera);
  Picture(world, "Background", "Scene/Background", backdrop.centre, Vector3{backdrop.width, backdrop.height, 1.0f},
          1.0f);
  Scenery scenery;
  scenery.sky = &BuildSky(world, backdrop);
  BuildWater(world, backdrop);
  return scenery;
}

}  // namespace mb
