// The tutorial in the desktop client's real window, on a private X display: the autopilot's
// presses go through the window's input and the client's hit-test of on-screen buttons as a
// mouse's would, so the touch targets and the dialog box's button must be buttons the client
// finds, shown when they count and not covered by another. The lesson's run must be reached,
// and the picture must change as the box opens.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/TutorialScene.h"
#include "support/TestWindow.h"
#include "support/XvfbServer.h"
#include "tutorial/TutorialAutopilot.h"
#include "tutorial/TutorialEventHandler.h"

namespace mb::test {
namespace {

class TutorialWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new XvfbServer;
    std::string error;
    if (!display_->Start(error)) {
      displayError_ = error;
    }
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(displayError_.empty()) << displayError_;
    std::string error;
    app_ = SdlApp::Open(TestWindowOptions(540, 960), error);
    ASSERT_TRUE(app_) << error;
    engine_ = std::make_unique<Engine>(EngineDevices{&audio_, &app_->Input(), &app_->Platform(), &settings_}, 3);
    engine_->Log().SetStandardErrorSink(false);
    audio_.SetClock(&engine_->Time());
    scene_ = BuildTutorialScene(*engine_);
    auto& pilot = scene_.handler->AddComponent<TutorialAutopilot>();
    pilot.Press = [this](Vector2 at) { app_->Input().InjectPress(at); };
    pilot.ReadingTime = 0.2f;
    pilot.TouchDelay = 0.2f;
  }

  int StepNumber() const { return 32 - static_cast<int>(scene_.steps->TutorialEvents.size()); }

  // A digest of the drawn picture, to tell two frames apart.
  std::size_t Picture() {
    SDL_Renderer* renderer = app_->SdlRenderer();
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::string pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, '\0');
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return std::hash<std::string>{}(pixels);
  }

  static XvfbServer* display_;
  static std::string displayError_;
  HeadlessAudio audio_;
  MemorySettingsStore settings_;
  std::unique_ptr<SdlApp> app_;
  std::unique_ptr<Engine> engine_;
  TutorialScene scene_;
};

XvfbServer* TutorialWindow::display_ = nullptr;
std::string TutorialWindow::displayError_;

TEST_F(TutorialWindow, PressesThroughTheWindowTakeTheLessonToItsRun) {
  app_->PollEvents();
  app_->StepAndDraw(*engine_);
  const std::size_t opening = Picture();
  app_->Present();
  for (int i = 0; i < 10; ++i) {
    app_->Frame(*engine_);
  }
  app_->PollEvents();
  app_->StepAndDraw(*engine_);
  EXPECT_NE(Picture(), opening) << "the dialog box must be seen to open";
  app_->Present();

  // Step 5 needs its target touched, steps 20 and 21 the marked square: all through the window.
  for (int i = 0; i < 6000 && StepNumber() < 23; ++i) {
    app_->Frame(*engine_);
  }
  EXPECT_GE(StepNumber(), 23) << "stuck at step " << StepNumber();
}

}  // namespace
}  // namespace mb::test
