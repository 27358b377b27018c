// A cascade drawn by the desktop client's renderer on a private X display: in the frame taken
// mid-combo, the pixels under the flying tokens, their trail dots and the smoke differ from the
// same frame drawn with those effects hidden. MARBLETON_CASCADE_SHOT=<file.png> keeps the
// picture.

#ifdef MARBLETON_EFFECTS_ON_SCREEN

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ClientCascade.h"
#include "EffectTestSupport.h"
#include "engine/Input.h"
#include "support/XvfbServer.h"

namespace mb {
namespace {

using test::CountLive;

// The cascade in the client, on a private display, in a 540 x 960 window.
class CascadeOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.Start(error)) << error;
    ASSERT_TRUE(client.Open(540, 960, error)) << error;
    app = client.app.get();
    engine = client.engine.get();
  }

  std::vector<std::uint32_t> Pixels() {
    const auto w = static_cast<int>(app->Box().drawableWidth);
    const auto h = static_cast<int>(app->Box().drawableHeight);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    SDL_RenderReadPixels(app->SdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
  }

  // How many of the named objects' centres look different with the effects hidden.
  int ChangedUnder(const std::string& name, const std::vector<std::uint32_t>& with,
                   const std::vector<std::uint32_t>& without, bool overlay) {
    const auto w = static_cast<int>(app->Box().drawableWidth);
    const auto h = static_cast<int>(app->Box().drawableHeight);
    const Camera* camera = SceneRenderer::SceneCamera(*engine);
    int changed = 0;
    for (const auto& object : engine->World().Objects()) {
      if (object->name != name || object->IsDestroyed()) {
        continue;
      }
      Vector3 at = object->transform.Position();
      if (!overlay) {
        at = camera->WorldToScreenPoint(at);
      }
      const Vector2 p = app->Box().ToDrawable({at.x, at.y});
      const int x = static_cast<int>(p.x);
      const int y = static_cast<int>(p.y);
      if (x >= 0 && y >= 0 && x < w && y < h) {
        const auto i = static_cast<std::size_t>(y * w + x);
        changed += with[i] != without[i] ? 1 : 0;
      }
    }
    return changed;
  }

  test::XvfbServer display;
  test::ClientCascade client;
  SdlApp* app = nullptr;
  Engine* engine = nullptr;
};

TEST_F(CascadeOnScreen, ShowsTheTokensTheirTrailsAndTheSmokeMidCombo) {
  // The second run's tokens under way over its blocks' smoke, the first run's trails still
  // drawn out to the score.
  bool midCombo = false;
  for (int frame = 0; frame < 60 * 60 && !midCombo; ++frame) {
    client.Frame();
    midCombo = client.scene.match->LocalPlayerPoints >= 100 && CountLive(*engine, "PointToken") > 0 &&
               CountLive(*engine, "PointTrail") >= 200 && CountLive(*engine, "Smoke") > 0;
  }
  ASSERT_TRUE(midCombo);
  app->Renderer().Draw(*engine, app->Box());
  const std::vector<std::uint32_t> with = Pixels();
  if (const char* keep = std::getenv("MARBLETON_CASCADE_SHOT")) {
    std::string error;
    EXPECT_TRUE(app->SaveScreenshot(keep, error)) << error;
  }
  std::vector<GameObject*> hidden;
  for (const auto& object : engine->World().Objects()) {
    if (object->name == "PointToken" || object->name == "PointTrail" || object->name == "Smoke") {
      object->SetActive(false);
      hidden.push_back(object.get());
    }
  }
  app->Renderer().Draw(*engine, app->Box());
  const std::vector<std::uint32_t> without = Pixels();
  for (GameObject* object : hidden) {
    object->SetActive(true);
  }
  EXPECT_GT(ChangedUnder("PointToken", with, without, true), 0) << "no token drawn";
  EXPECT_GT(ChangedUnder("PointTrail", with, without, true), 12) << "too few trail dots drawn";
  EXPECT_GT(ChangedUnder("Smoke", with, without, false), 15) << "too little smoke drawn";
}

}  // namespace
}  // namespace mb

#endif  // MARBLETON_EFFECTS_ON_SCREEN
