// Presses through the real window: each slot's scene position is projected with the renderer's
// own projection, an SDL press is posted at that window pixel, and the board must select that
// slot. Run at a window that fits the portrait screen exactly and at one that letterboxes it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/SinglePlayerScene.h"
#include "support/TestWindow.h"

namespace mb {
namespace {

struct WindowCase {
  const char* name;
  int width;
  int height;
};
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class PressMapping : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    std::string error;
    app_ = SdlApp::Open(test::TestWindowOptions(GetParam().width, GetParam().height), error);
    ASSERT_TRUE(app_) << error;
    engine_ = std::make_unique<Engine>(EngineDevices{&audio_, &app_->Input(), &app_->Platform(), &settings_}, 11);
    engine_->Log().SetStandardErrorSink(false);
    audio_.SetClock(&engine_->Time());
    scene_ = BuildSinglePlayerScene(*engine_);
    app_->Frame(*engine_);
    scene_.match->SetDiffuculty(0.5f);
    for (int i = 0; i < 900 && !TurnTimerRunning(); ++i) {
      app_->Frame(*engine_);
    }
    ASSERT_TRUE(TurnTimerRunning()) << "the player's first turn never began";
  }

  bool TurnTimerRunning() const { return scene_.match->MyTurn && std::isfinite(scene_.match->TurnOverTime); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      app_->Frame(*engine_);
    }
  }

  // The window pixel (not the drawable's) where the renderer draws a scene point.
  SDL_Point WindowPixel(Vector3 world) const {
    const auto drawable = SceneRenderer::Project(*scene_.camera, world, app_->Box());
    EXPECT_TRUE(drawable.has_value());
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(app_->Window(), &w, &h);
    const float sx = static_cast<float>(w) / app_->Box().drawableWidth;
    const float sy = static_cast<float>(h) / app_->Box().drawableHeight;
    return {static_cast<int>(std::lround(drawable->x * sx)), static_cast<int>(std::lround(drawable->y * sy))};
  }

  void PostMouse(SDL_Point at, Uint32 which) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(app_->Window());
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
  }

  void PostFinger(SDL_Point at, SDL_TouchID touch) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(app_->Window(), &w, &h);
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = 1;
    event.tfinger.x = static_cast<float>(at.x) / static_cast<float>(w);
    event.tfinger.y = static_cast<float>(at.y) / static_cast<float>(h);
    event.tfinger.pressure = 1.0f;
    SDL_PushEvent(&event);
    event.type = SDL_FINGERUP;
    SDL_PushEvent(&event);
  }

  SP_GameHandler& Board() const { return *scene_.board; }

  HeadlessAudio audio_;
  MemorySettingsStore settings_;
  std::unique_ptr<SdlApp> app_;
  std::unique_ptr<Engine> engine_;
  SinglePlayerScene scene_;
};

TEST_P(PressMapping, AMousePressOnEachSlotSelectsThatSlot) {
  // Every slot in turn is a new selection, so no press here commits the block.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    PostMouse(WindowPixel(SlotPosition(slot)), 0);
    Frames(1);
    EXPECT_EQ(Board().ActiveSelection, slot) << "mouse press on slot " << slot;
    EXPECT_FALSE(Board().BlockPushDone);
    Frames(12);  // past the board's pause between presses
  }
}

TEST_P(PressMapping, ATouchWithTheMouseEventsSdlMakesOfItSelectsOnce) {
  Board().InputBlockSeconds = 0.0f;  // a press counted twice would now push the block in
  const SDL_Point at = WindowPixel(SlotPosition(3));
  PostFinger(at, 1);
  PostMouse(at, SDL_TOUCH_MOUSEID);
  Frames(1);
  EXPECT_EQ(Board().ActiveSelection, 3);
  Frames(3);
  EXPECT_FALSE(Board().BlockPushDone) << "one tap was taken as two presses";
  EXPECT_TRUE(Board().CurrentObject);
}

TEST_P(PressMapping, AMouseClickWithTheTouchSdlMakesOfItSelectsOnce) {
  Board().InputBlockSeconds = 0.0f;
  const SDL_Point at = WindowPixel(SlotPosition(12));
  PostMouse(at, 0);
  PostFinger(at, SDL_MOUSE_TOUCHID);
  Frames(4);
  EXPECT_EQ(Board().ActiveSelection, 12);
  EXPECT_FALSE(Board().BlockPushDone) << "one click was taken as two presses";
}

TEST_P(PressMapping, ASecondPressOnTheSelectedSlotPushesTheBlockIn) {
  const SDL_Point at = WindowPixel(SlotPosition(9));
  PostMouse(at, 0);
  Frames(12);
  PostMouse(at, 0);
  Frames(1);
  EXPECT_TRUE(Board().BlockPushDone);
}

INSTANTIATE_TEST_SUITE_P(Windows, PressMapping,
                         ::testing::Values(WindowCase{"ExactFit540x960", 540, 960},
                                           WindowCase{"LetterboxedWide900x700", 900, 700}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace mb
