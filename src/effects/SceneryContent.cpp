#include "effects/SceneryContent.h"

#include <array>
#include <string>

#include "effects/EnviromentHandler.h"
#include "effects/SceneryMotion.h"
#include "engine/Engine.h"
#include "engine/UI.h"

namespace mb {

namespace {

// The overlay layer drawn behind the scene's objects, where the island picture lies.
constexpr int kBackdropLayer = -1;
// One sky unit in screen pixels: the clouds' 30 units from entry to exit span a little more
// than the screen's width, so they come and go out of sight.
constexpr float kSkyUnit = 48.0f;
// The sky band: from just above the board up to the lead indicator.
constexpr Vector3 kSkyOrigin{540.0f, 1290.0f, 0.0f};
constexpr float kScreenWidth = 1080.0f;
// The skies beside the screen's own, which only a letterboxed window shows in its margins:
// each spans the 30 sky units from cloud entry to exit.
constexpr float kSideSkyShift = 30.0f * kSkyUnit;
// The backdrop's fall, from the cliff's top to the lagoon, at the width of its top.
constexpr Vector3 kFallCentre{893.0f, 852.0f, 0.0f};
constexpr Vector2 kFallSize{70.0f, 612.0f};

GameObject& BackdropPicture(SceneWorld& world, const std::string& name, GameObject* parent, const char* sprite,
                            Vector3 at, Vector2 size, float alpha) {
  GameObject& object = world.Create(name, parent);
  object.transform.localPosition = at;
  object.AddComponent<UIRect>(size.x, size.y, kBackdropLayer);
  auto& image = object.AddComponent<UIImage>();
  image.sprite = Sprite{sprite};
  image.color.a = alpha;
  return object;
}

// Four cloud looks, from bright to hazy. The sky never picks its last template, so only the
// first three ever show; the fourth, the faintest, is kept as the rare look it was drawn to be
// in case the choice is ever widened. Clouds drift without turning: a turned picture is
// redrawn every frame, which the software renderer pays for by the pixel.
std::vector<Prefab> CloudTemplates() {
  constexpr std::array<float, 4> kAlphas{0.98f, 0.9f, 0.8f, 0.7f};
  std::vector<Prefab> templates;
  for (const float alpha : kAlphas) {
    templates.push_back(Prefab{"Cloud", [alpha](GameObject& object) {
                                 object.AddComponent<UIRect>(1.0f, 0.5f, kBackdropLayer);  // sky units
                                 auto& image = object.AddComponent<UIImage>();
                                 image.sprite = Sprite{"Scene/Cloud"};
                                 image.color.a = alpha;
                               }});
  }
  return templates;
}

EnviromentHandler& BuildSky(SceneWorld& world, GameObject& canvas, const char* name, float shift) {
  GameObject& sky = world.Create(name, &canvas);
  sky.transform.localPosition = kSkyOrigin + Vector3{shift, 0.0f, 0.0f};
  sky.transform.localScale = Vector3{kSkyUnit, kSkyUnit, 1.0f};
  auto& clouds = sky.AddComponent<EnviromentHandler>();
  clouds.CloudTemplates = CloudTemplates();
  clouds.SpawnIntervalBounds = {4.0f, 9.0f};
  clouds.CloudScaleBounds = {2.5f, 4.5f};
  clouds.CloudSpeedBounds = {0.1f, 0.25f};
  return clouds;
}

// Glints on the lagoon, each bobbing at its own pace; two rock sideways instead. The same row
// repeats a screen's width to either side, over the lagoon's band in the letterbox margins.
void BuildLagoon(SceneWorld& world, GameObject& canvas) {
  struct Glint {
    float x, y, width, speed, offset;
    bool sideways;
  };
  constexpr std::array<Glint, 5> kGlints{{{130.0f, 380.0f, 70.0f, 1.1f, 0.0f, false},
                                          {360.0f, 270.0f, 56.0f, 0.9f, 1.3f, true},
                                          {590.0f, 400.0f, 64.0f, 1.2f, 2.1f, false},
                                          {760.0f, 230.0f, 50.0f, 1.0f, 0.7f, true},
                                          {990.0f, 350.0f, 64.0f, 1.3f, 2.9f, false}}};
  for (const float shift : {0.0f, -kScreenWidth, kScreenWidth}) {
    for (const Glint& g : kGlints) {
      GameObject& glint = BackdropPicture(world, "LagoonGlint", &canvas, "Effect/Trail", {g.x + shift, g.y, 0.0f},
                                          {g.width, g.width * 0.5f}, 0.6f);
      auto& bob = glint.AddComponent<WaterHandler>();
      bob.XAxis = g.sideways;
      bob.YAxis = !g.sideways;
      bob.Strengh = g.sideways ? 14.0f : 5.0f;
      bob.Speed = g.speed;
      bob.Offset = g.offset + shift * 0.001f;  // the side rows out of step with the middle one
    }
  }
}

// The water running down the backdrop's fall, scrolling over it.
void BuildWaterfall(SceneWorld& world, GameObject& canvas) {
  GameObject& fall = BackdropPicture(world, "Waterfall", &canvas, "Scene/Waterfall", kFallCentre, kFallSize, 1.0f);
  fall.AddComponent<Waterfall>().speed = 0.6f;
}

// Spray where the waterfall meets the lagoon, bobbing quickly and rocking as it churns.
void BuildFallSpray(SceneWorld& world, GameObject& canvas) {
  for (int i = 0; i < 3; ++i) {
    const auto step = static_cast<float>(i);
    GameObject& spray = BackdropPicture(world, "FallSpray", &canvas, "Effect/Smoke",
                                        {860.0f + 31.0f * step, 545.0f, 0.0f}, {96.0f + 12.0f * step, 64.0f}, 0.8f);
    auto& bob = spray.AddComponent<WaterHandler>();
    bob.Strengh = 5.0f;
    bob.Speed = 2.5f + 0.4f * step;
    bob.Offset = 0.9f * step;
    auto& sway = spray.AddComponent<EnviromentRotator>();
    sway.Strengh = 6.0f;
    sway.Speed = 1.7f + 0.3f * step;
    sway.Offset = 1.3f * step;
  }
}

}  // namespace

Scenery BuildScenery(Engine& engine, GameObject& canvas) {
  SceneWorld& world = engine.World();
  Scenery scenery;
  scenery.sky = &BuildSky(world, canvas, "Sky", 0.0f);
  BuildSky(world, canvas, "MarginSkyLeft", -kSideSkyShift);
  BuildSky(world, canvas, "MarginSkyRight", kSideSkyShift);
  BuildLagoon(world, canvas);
  BuildWaterfall(world, canvas);
  BuildFallSpray(world, canvas);
  return scenery;
}

}  // namespace mb
