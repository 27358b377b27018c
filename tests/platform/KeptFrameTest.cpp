// With the software renderer the window keeps the last frame and only the tiles whose drawing
// changed are drawn again. Two clients play the same cascade in step, one drawing every frame
// whole: every pixel of every frame must agree, through tokens, trails, smoke, banners, the
// turning characters and the scrolling waterfall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/ClientCascade.h"
#include "support/WindowReadBack.h"

namespace mb {
namespace {

std::vector<std::uint32_t> Pixels(SdlApp& app) {
  const auto w = static_cast<int>(app.Box().drawableWidth);
  const auto h = static_cast<int>(app.Box().drawableHeight);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
  SDL_RenderReadPixels(app.SdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  return pixels;
}

TEST(KeptFrame, EveryFrameMatchesTheSameFrameDrawnWhole) {
  std::string error;
  test::ClientCascade kept;
  test::ClientCascade whole;
  ASSERT_TRUE(kept.Open(540, 960, error)) << error;
  ASSERT_TRUE(whole.Open(540, 960, error)) << error;
  ASSERT_TRUE(kept.app->Renderer().Canvas().Keeps()) << "the software renderer keeps its frame";
  whole.app->Renderer().Canvas().SetKeep(false);
  kept.Restart();  // both from their first frame with the canvas as set
  whole.Restart();
  float leastRedrawn = 1.0f;
  int checked = 0;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    kept.Frame();
    whole.Frame();
    if (frame % 3 != 0) {
      continue;  // every third frame read back: the tiles still change from one to the next
    }
    const std::vector<std::uint32_t> a = Pixels(*kept.app);
    const std::vector<std::uint32_t> b = Pixels(*whole.app);
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if ((a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu) && differing++ == 0) {
        first = i;
      }
    }
    ASSERT_EQ(differing, 0) << "frame " << frame << ": first at x " << first % 540 << ", y " << first / 540;
    leastRedrawn = std::min(leastRedrawn, kept.app->Renderer().Canvas().RedrawnShare());
    ++checked;
  }
  EXPECT_GT(checked, 300);
  EXPECT_LT(leastRedrawn, 0.5f) << "some frames should leave most of the window as it was";
}

// Only the areas a kept frame drew again go to the display: one left out would show the last
// frame's pixels there. The window as the display server holds it must match every frame drawn.
TEST(KeptFrame, TheWindowOnTheDisplayShowsEveryFrameAsDrawn) {
  std::string error;
  test::ClientCascade client;
  ASSERT_TRUE(client.Open(540, 960, error, true)) << error;
  client.Restart();
  int partial = 0;
  int checked = 0;
  std::vector<std::uint32_t> shown;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    client.Frame();
    if (frame % 3 != 0) {
      continue;
    }
    partial += client.app->Renderer().Canvas().DrawnAreas() ? 1 : 0;
    ASSERT_TRUE(test::ReadWindowFromDisplay(client.app->Window(), 540, 960, shown, error)) << error;
    const std::vector<std::uint32_t> drawn = Pixels(*client.app);
    ASSERT_EQ(shown.size(), drawn.size());
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] != (drawn[i] & 0xFFFFFFu) && differing++ == 0) {
        first = i;
      }
    }
    ASSERT_EQ(differing, 0) << "frame " << frame << ": first at x " << first % 540 << ", y " << first / 540;
    ++checked;
  }
  EXPECT_GT(checked, 300);
  EXPECT_GT(partial, checked / 2) << "most frames should go to the display in part";
}

TEST(KeptFrame, AFrameDrawnOverIsDrawnWholeNextTime) {
  std::string error;
  test::ClientCascade client;
  ASSERT_TRUE(client.Open(540, 960, error)) << error;
  FrameCanvas& canvas = client.app->Renderer().Canvas();
  client.Frame();
  client.Frame();
  ASSERT_LT(canvas.RedrawnShare(), 1.0f);
  // Something else draws over the window: the diagnostics layer, say.
  SDL_SetRenderDrawColor(client.app->SdlRenderer(), 255, 0, 255, 255);
  SDL_RenderClear(client.app->SdlRenderer());
  canvas.Forget();
  client.Frame();
  EXPECT_EQ(canvas.RedrawnShare(), 1.0f);
  for (const std::uint32_t p : Pixels(*client.app)) {
    ASSERT_NE(p & 0xFFFFFFu, 0xFF00FFu) << "a pixel of the cover was left";
  }
}

// A cache may evict a texture the frame under way has already drawn: it is let go only once
// the frame is done, and the frame still shows it.
TEST(KeptFrame, ATextureEvictedMidFrameIsStillDrawnAndLetGoAfter) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    FrameCanvas canvas(renderer, true);
    SDL_Texture* red = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    const std::vector<std::uint32_t> pixels(16 * 16, 0xFFFF0000u);
    SDL_UpdateTexture(red, nullptr, pixels.data(), 16 * 4);
    canvas.Begin(128, 128);
    canvas.Clear({0, 0, 255, 255});
    canvas.Copy(red, {0, 0, 16, 16}, {40.0f, 40.0f, 16.0f, 16.0f}, {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    canvas.Retire(red);  // AddressSanitizer would catch a use after this if it were let go now
    canvas.End();
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const std::uint32_t*>(target->pixels);
    EXPECT_EQ(p[48 * 128 + 48] & 0xFFFFFFu, 0xFF0000u) << "the evicted picture was drawn";
    EXPECT_EQ(p[8 * 128 + 8] & 0xFFFFFFu, 0x0000FFu);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// A box far past the window or lost to NaN (a scale run away) is kept without overflowing any
// coordinate, and the calls after it still draw.
TEST(KeptFrame, BoxesFarPastTheWindowOrLostAreKeptSafely) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  SDL_Texture* red = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
  const std::vector<std::uint32_t> pixels(16 * 16, 0xFFFF0000u);
  SDL_UpdateTexture(red, nullptr, pixels.data(), 16 * 4);
  {
    FrameCanvas canvas(renderer, true);
    const float lost = std::numeric_limits<float>::quiet_NaN();
    for (const SDL_FRect far : {SDL_FRect{-1.0e12f, 5.0f, 3.0e12f, 3.0f}, SDL_FRect{lost, lost, 16.0f, 16.0f},
                                SDL_FRect{2.0e9f, 2.0e9f, 16.0f, 16.0f}}) {
      canvas.Begin(128, 128);
      canvas.Clear({0, 0, 255, 255});
      canvas.Fill(far, {0, 255, 0, 255}, SDL_BLENDMODE_NONE);
      canvas.Copy(red, {0, 0, 16, 16}, {40.0f, 40.0f, 16.0f, 16.0f}, {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
      canvas.End();
      SDL_RenderFlush(renderer);
      const auto* p = static_cast<const std::uint32_t*>(target->pixels);
      EXPECT_EQ(p[48 * 128 + 48] & 0xFFFFFFu, 0xFF0000u) << far.x << ", " << far.y;
    }
  }
  SDL_DestroyTexture(red);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace mb
