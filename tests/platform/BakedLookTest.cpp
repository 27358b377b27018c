// Pictures that keep a turned, mirrored or tinted look are copied from a texture with that look
// drawn in after their first frame: what the screen shows must not change when the renderer
// switches from turning and tinting the flat picture to copying the baked one.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SceneRenderer.h"

namespace mb {
namespace {

struct LookCase {
  const char* name;
  const char* sprite;
  float degrees;
  bool flip;
  float alpha;
};
void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }

class BakedLook : public ::testing::TestWithParam<LookCase> {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    SceneWorld& world = runner_.engine().World();
    GameObject& canvas = world.Create("Canvas");
    canvas.AddComponent<UICanvas>();
    GameObject& back = world.Create("Backdrop", &canvas);
    back.transform.localPosition = {540.0f, 960.0f, 0.0f};
    back.AddComponent<UIRect>(1080.0f, 1920.0f, -1);
    back.AddComponent<UIImage>().sprite = Sprite{"Scene/Background"};
    const LookCase& c = GetParam();
    GameObject& picture = world.Create("Picture", &canvas);
    picture.transform.localPosition = {540.0f, 1000.0f, 0.0f};
    picture.transform.localRotation = Quaternion::AngleAxis(-c.degrees, Vector3::Forward());
    picture.AddComponent<UIRect>(360.0f, 360.0f).flipX = c.flip;
    auto& image = picture.AddComponent<UIImage>();
    image.sprite = Sprite{c.sprite};
    image.color.a = c.alpha;
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::vector<std::uint32_t> Drawn(SceneRenderer& scene) {
    scene.Draw(runner_.engine(), box_);
    const auto* p = static_cast<const std::uint32_t*>(surface_->pixels);
    return std::vector<std::uint32_t>(p, p + kWidth * kHeight);
  }

  HeadlessRunner runner_{3};
  Letterbox box_{static_cast<float>(kWidth), static_cast<float>(kHeight)};
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFFu); }

TEST_P(BakedLook, LooksTheSameAsTheFlatPictureTurnedAndTintedBySdl) {
  SceneRenderer scene(renderer_);
  scene.SetBakedLooks(false);
  Drawn(scene);
  const std::vector<std::uint32_t> first = Drawn(scene);  // turned and tinted by SDL, at its own size
  scene.SetBakedLooks(true);
  for (int frame = 0; frame < 10; ++frame) {  // a look is baked once it has been kept a while
    Drawn(scene);
  }
  const std::vector<std::uint32_t> baked = Drawn(scene);
  EXPECT_EQ(scene.Sprites().BakedSize(), 1u) << "the look was not baked, or baked more than once";
  // The picture's box, 180 x 180 drawable pixels, with room for the turn.
  double total = 0.0;
  int pixels = 0;
  for (int y = 340; y < 620; ++y) {
    for (int x = 130; x < 410; ++x) {
      const std::uint32_t a = first[static_cast<std::size_t>(y * kWidth + x)];
      const std::uint32_t b = baked[static_cast<std::size_t>(y * kWidth + x)];
      for (const int shift : {0, 8, 16}) {
        total += std::abs(Channel(a, shift) - Channel(b, shift));
      }
      ++pixels;
    }
  }
  // Cairo draws the turned picture from its shapes where SDL turns the flat picture's pixels,
  // so edges differ a little (about 1 % on average); a turn the wrong way differs by 3 % or more.
  EXPECT_LT(total / (3.0 * pixels), 4.0) << "mean difference per channel, of 255";
}

INSTANTIATE_TEST_SUITE_P(
    Looks, BakedLook,
    ::testing::Values(LookCase{"TintedCloud", "Scene/Cloud", 0.0f, false, 0.8f},
                      LookCase{"TurnedCharacter", "Character/Local/kurbeln/1", 3.0f, false, 1.0f},
                      LookCase{"MirroredCharacter", "Character/Remote/leerlauf/0", 0.0f, true, 1.0f},
                      LookCase{"TurnedTintedSmoke", "Effect/Smoke", 20.0f, false, 0.7f},
                      LookCase{"TurnedAndMirroredBurst", "Effect/Burst", -7.0f, true, 1.0f}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace mb
