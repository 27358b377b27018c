// The desktop front end's parts on their own: the letterbox fit, the frame clock, the text and
// picture caches.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <ostream>
#include <set>
#include <tuple>
#include <vector>

#include "platform/sdl/FrameTimer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace mb {
namespace {

// One drawable size with the scale and the bars that must come out of it; the offsets are the
// margin on one side, in drawable pixels.
struct FitCase {
  const char* name;
  float width, height;
  float scale, offsetX, offsetY;
};
// GoogleTest finds this by its argument's type, so a failure shows the case's name instead of raw
// bytes.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, ScalesCentresAndMapsBackExactly) {
  const FitCase& c = GetParam();
  const Letterbox box(c.width, c.height);
  EXPECT_FLOAT_EQ(box.scale, c.scale);
  EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
  EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
  // The game's corners land on the fitted rectangle's corners, bottom-left origin turned.
  const Vector2 bottomLeft = box.ToDrawable({0.0f, 0.0f});
  // Game y counts up and drawable y counts down, so game y 0 lands above the bottom bar: for Tall,
  // 2400 - 240 = 2160.
  EXPECT_FLOAT_EQ(bottomLeft.x, c.offsetX);
  EXPECT_FLOAT_EQ(bottomLeft.y, c.height - c.offsetY);
  // The tolerance is in game pixels and leaves room for float rounding on the way there and back.
  for (const Vector2 p : {Vector2{0.0f, 0.0f}, Vector2{540.0f, 960.0f}, Vector2{1079.0f, 3.5f}, Vector2{12.25f, 1900.0f}}) {
    const Vector2 back = box.ToGame(box.ToDrawable(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
}

// The smaller of the two ratios sets the scale. Landscape: min(1920 / 1080, 1080 / 1920) = 0.5625,
// so the game is 607.5 wide and (1920 - 607.5) / 2 = 656.25 is left on either side.
INSTANTIATE_TEST_SUITE_P(Drawables, LetterboxFit,
                         ::testing::Values(FitCase{"Native", 1080.0f, 1920.0f, 1.0f, 0.0f, 0.0f},
                                           FitCase{"HalfSize", 540.0f, 960.0f, 0.5f, 0.0f, 0.0f},
                                           FitCase{"Landscape", 1920.0f, 1080.0f, 0.5625f, 656.25f, 0.0f},
                                           FitCase{"Tall", 1080.0f, 2400.0f, 1.0f, 0.0f, 240.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// One timer runs through all the steps, so their order matters: the first frame seeds the smoothed
// time that the later checks compare with.
TEST(FrameTimer, ClampsALongStopAndSmoothsTowardsTheMeasuredTime) {
  FrameTimer timer;
  EXPECT_FLOAT_EQ(timer.Next(1.0f / 60.0f), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(timer.Smoothed(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(timer.Next(5.0f), FrameTimer::kMaxFrame) << "a debugger stop must not jump the match ahead";
  // Only bounds are checked, so the smoothing weight can change: the long frame must pull the
  // average up, but not all the way to the clamp.
  EXPECT_GT(timer.Smoothed(), 1.0f / 60.0f);
  EXPECT_LT(timer.Smoothed(), FrameTimer::kMaxFrame);
  EXPECT_FLOAT_EQ(timer.Next(-1.0f), 0.0f) << "a clock that steps back gives an empty frame";
  // NaN fails every ordered comparison, so a plain range clamp may let it through; it needs its
  // own answer.
  EXPECT_FLOAT_EQ(timer.Next(NAN), FrameTimer::kFixedStep);
}

TEST(FrameTimer, AFixedStepIgnoresTheRealClock) {
  FrameTimer timer(true);
  EXPECT_FLOAT_EQ(timer.Next(0.5f), FrameTimer::kFixedStep);
  EXPECT_FLOAT_EQ(timer.Smoothed(), FrameTimer::kFixedStep);
}

TEST(DefaultWindow, IsTheLargestPortraitWithinNinetyPercentOfTheDisplayHeight) {
  int w = 0;
  int h = 0;
  // 90 % of 1080 is 972, and 972 * 9 / 16 = 546.75 is cut to 546.
  DefaultWindowSize(1920, 1080, w, h);
  EXPECT_EQ(h, 972);
  EXPECT_EQ(w, 546);
  DefaultWindowSize(600, 2000, w, h);  // a narrow display limits the width instead
  // 540 is 90 % of the 600 wide display. The height then follows from the width, in whole numbers:
  // a width of 540 gives 960.
  EXPECT_LE(w, 540);
  EXPECT_EQ(h, w * 16 / 9);
}

// Runs the caches on a software renderer over a small surface, without a window. Caches built on
// renderer_ are locals of the test body, so they are gone before TearDown destroys it.
class Caches : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(Caches, TextIsFoundThroughFontconfigAndRasterisedOncePerString) {
  TextCache texts(renderer_);
  ASSERT_TRUE(texts.HasFont()) << "no DejaVu Sans found; install fonts-dejavu-core";
  TextStyle style;
  const TextTexture first = texts.Get("1234", style);
  ASSERT_NE(first.texture, nullptr);
  EXPECT_EQ(texts.Get("1234", style).texture, first.texture);
  EXPECT_EQ(texts.Rasterised(), 1u);
  // Style is part of the key: the same string in bold is a second rasterisation.
  style.bold = true;
  texts.Get("1234", style);
  EXPECT_EQ(texts.Rasterised(), 2u);
}

TEST_F(Caches, ACountingScoreDoesNotGrowTheTextCacheWithoutBound) {
  TextCache texts(renderer_);
  ASSERT_TRUE(texts.HasFont());
  // This asks for 600 different strings; the bound is only put to the test while kMaxEntries is
  // below that.
  for (int score = 0; score < 3000; score += 5) {
    texts.Get(std::to_string(score), TextStyle{});
  }
  EXPECT_LE(texts.Size(), TextCache::kMaxEntries);
}

TEST_F(Caches, PicturesAreKeptPerSizeStepAndBounded) {
  SpriteCache sprites(renderer_);
  SDL_Texture* block = sprites.Get("Block/3", 119, 119);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(sprites.Get("Block/3", 100, 100), block) << "changing sizes within one step share a texture";
  EXPECT_NE(sprites.Get("Block/3", 119, 119, true), block) << "a steady size gets its own";
  for (int size = 8; size < 2000; ++size) {
    sprites.Get("Effect/Burst", size, size);
  }
  EXPECT_LE(sprites.Size(), SpriteCache::kMaxEntries);
  EXPECT_EQ(sprites.Get("", 10, 10), nullptr);
  EXPECT_EQ(sprites.Get("Block/3", 0, 10), nullptr);
}

// A character rocking between its turns shows each of them every few frames, never for long in
// a row: each turn is baked once it has been shown often enough, and a look shown once never is.
TEST_F(Caches, LooksShownOftenButNotInARowAreBakedAndPassingOnesAreNot) {
  SpriteCache sprites(renderer_);
  const std::string name = "Character/Local/kurbeln/1";
  // 357 is three degrees the other way round, since a look's turn is given here within 0 to 359.
  SpriteCache::Look left;
  left.degrees = 3;
  SpriteCache::Look right;
  right.degrees = 357;
  // Starting at 1 leaves each look one showing short of kShowingsToBake. The two alternate, so a
  // count that restarted whenever the look changed would never get there.
  for (int rock = 1; rock < SpriteCache::kShowingsToBake; ++rock) {
    EXPECT_EQ(sprites.GetBaked(name, 240, 320, left, true), nullptr) << rock;
    EXPECT_EQ(sprites.GetBaked(name, 240, 320, right, true), nullptr) << rock;
  }
  EXPECT_EQ(sprites.GetBaked(name, 240, 320, left, false), nullptr) << "held back by allowNew";
  EXPECT_EQ(sprites.BakesMade(), 0u);
  EXPECT_NE(sprites.GetBaked(name, 240, 320, left, true), nullptr);
  EXPECT_NE(sprites.GetBaked(name, 240, 320, right, true), nullptr);
  EXPECT_EQ(sprites.BakesMade(), 2u);
  // With allowNew false a bake already made is still handed out; only making a new one is refused.
  EXPECT_NE(sprites.GetBaked(name, 240, 320, left, false), nullptr) << "held now";
  EXPECT_EQ(sprites.BakesMade(), 2u);

  SpriteCache::Look passing;
  // Each degree is a look of its own, so 360 showings of one picture still count as one apiece.
  for (int degrees = 0; degrees < 360; ++degrees) {
    passing.degrees = degrees;
    EXPECT_EQ(sprites.GetBaked("Effect/Smoke", 60, 60, passing, true), nullptr) << degrees;
  }
  EXPECT_EQ(sprites.BakesMade(), 2u);
}

// Clouds come at any size in a range: they share a few size steps, each close to the asked size.
TEST(SizeSteps, ARangeOfChanceSizesSharesAFewStepsEachWithinThreePerCent) {
  EXPECT_TRUE(SpriteCache::Loose("Scene/Cloud"));
  EXPECT_FALSE(SpriteCache::Loose("Board/Frame"));
  std::set<int> steps;
  // A quarter is exact in binary, so the loop visits 801 sizes without drift and does reach 300.
  for (float pixels = 100.0f; pixels <= 300.0f; pixels += 0.25f) {
    const int step = SpriteCache::SizeStep(pixels);
    // The extra half pixel covers rounding to a whole step: at 100 the step may be 3.5 off, at 300
    // it may be 9.5.
    EXPECT_LE(std::fabs(static_cast<float>(step) - pixels), pixels * 0.03f + 0.5f) << pixels;
    steps.insert(step);
  }
  // Steps that reach 3 % either way can lie about 6 % apart, and tripling the size at that pace
  // takes some 19 of them.
  EXPECT_LE(steps.size(), 20u);
  EXPECT_EQ(SpriteCache::SizeStep(3.0f), 3);
}

// The opaque core a blended picture is copied through without blending must be opaque
// throughout; a soft glow has none.
TEST_F(Caches, AnOpaqueCoreIsFoundOnlyWhereEveryPixelIsOpaque) {
  SpriteCache sprites(renderer_);
  for (const auto& [name, w, h] : {std::tuple<const char*, int, int>{"Block/1", 160, 160}, {"Board/Frame", 400, 400}}) {
    // The steady size is asked for so that the texture is exactly w by h and the core's
    // coordinates can index the pixels read below.
    SDL_Texture* texture = sprites.Get(name, w, h, true);
    const SDL_Rect* core = sprites.OpaqueCore(texture);
    ASSERT_NE(core, nullptr) << name;
    // The core must cover at least a quarter of the picture, 6400 of 25600 pixels for the block; a
    // tiny core would pass the opacity check and be of little use.
    EXPECT_GE(core->w * core->h * 4, w * h) << name;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    // A static texture cannot be read; the same picture is drawn unblended into a surface.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* reader = SDL_CreateSoftwareRenderer(target);
    // A texture belongs to the renderer that made it, so the second renderer needs a cache of its
    // own.
    SpriteCache again(reader);
    SDL_Texture* copy = again.Get(name, w, h, true);
    // Without blending the picture's own alpha is written to the target, which is what the loop
    // below counts.
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(reader, copy, nullptr, nullptr);
    SDL_RenderReadPixels(reader, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    int seeThrough = 0;
    for (int y = core->y; y < core->y + core->h; ++y) {
      for (int x = core->x; x < core->x + core->w; ++x) {
        // The top byte of an ARGB8888 pixel is its alpha.
        seeThrough += (pixels[static_cast<std::size_t>(y * w + x)] >> 24) != 0xFFu ? 1 : 0;
      }
    }
    EXPECT_EQ(seeThrough, 0) << name;
    SDL_DestroyRenderer(reader);
    SDL_FreeSurface(target);
  }
  EXPECT_EQ(sprites.OpaqueCore(sprites.Get("Effect/Trail", 96, 96, true)), nullptr);
}

}  // namespace
}  // namespace mb
