// The ImGui layer in a real SDL window with the software renderer on a private X server: an
// ImGui window is drawn over the frame, nothing else is touched, the renderer's own scaling
// (the game's letterboxing) neither moves the ImGui window nor is lost, and input over an
// ImGui window is ImGui's while the rest stays the game's.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "imgui/XvfbDisplay.h"
#include "platform/sdl/imgui/ImGuiLayer.h"

namespace mb {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr std::uint32_t kClear = 0xFF204060u;  // ARGB

class ImGuiLayerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new test::XvfbDisplay;
    if (display_->Running()) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
      videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
  }
  static void TearDownTestSuite() {
    if (videoReady_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    delete display_;
  }

  void SetUp() override {
    ASSERT_TRUE(display_->Running()) << display_->Error();
    ASSERT_TRUE(videoReady_) << SDL_GetError();
    window_ = SDL_CreateWindow("ImGui test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    layer_ = std::make_unique<ImGuiLayer>(window_, renderer_);
  }
  void TearDown() override {
    layer_.reset();
    if (renderer_) {
      SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
      SDL_DestroyWindow(window_);
    }
  }

  // One frame: the clear colour, optionally an ImGui window at (40, 30) of 200 x 150, and the
  // pixels as drawn (read before presenting). With a logical size the frame is drawn the way
  // the game letterboxes its screen, and that setting must survive the ImGui pass.
  std::vector<std::uint32_t> Frame(bool withWindow, int logicalWidth = 0, int logicalHeight = 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      layer_->ProcessEvent(event);
    }
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
    SDL_SetRenderDrawColor(renderer_, 0x20, 0x40, 0x60, 0xFF);
    SDL_RenderClear(renderer_);
    layer_->BeginFrame();
    if (withWindow) {
      ImGui::SetNextWindowPos(ImVec2(40, 30));
      ImGui::SetNextWindowSize(ImVec2(200, 150));
      ImGui::Begin("Diagnostics");
      ImGui::Text("frame %d", ImGui::GetFrameCount());
      ImGui::Button("Press");
      ImGui::End();
    }
    layer_->EndFrame();
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    EXPECT_EQ(w, logicalWidth);
    EXPECT_EQ(h, logicalHeight);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    SDL_Rect all{0, 0, kWidth, kHeight};
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4), 0)
        << SDL_GetError();
    SDL_RenderPresent(renderer_);
    return pixels;
  }

  static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }

  // Pixels that differ from the clear colour inside and outside the ImGui window's rectangle.
  struct Changed {
    int inside = 0;
    int outside = 0;
  };
  static Changed CountChanged(const std::vector<std::uint32_t>& pixels) {
    Changed changed;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (At(pixels, x, y) != kClear) {
          const bool inside = x >= 40 && x < 240 && y >= 30 && y < 180;
          ++(inside ? changed.inside : changed.outside);
        }
      }
    }
    return changed;
  }

  static test::XvfbDisplay* display_;
  static bool videoReady_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ImGuiLayer> layer_;
};

test::XvfbDisplay* ImGuiLayerTest::display_ = nullptr;
bool ImGuiLayerTest::videoReady_ = false;

TEST_F(ImGuiLayerTest, AnEmptyFrameLeavesThePictureAlone) {
  for (int i = 0; i < 3; ++i) {
    const Changed changed = CountChanged(Frame(false));
    EXPECT_EQ(changed.inside + changed.outside, 0);
  }
}

TEST_F(ImGuiLayerTest, AWindowIsDrawnWhereItWasPut) {
  Changed changed;
  for (int i = 0; i < 4; ++i) {
    changed = CountChanged(Frame(true));
  }
  EXPECT_GT(changed.inside, 200 * 150 / 2) << "the ImGui window's background should cover its rectangle";
  EXPECT_EQ(changed.outside, 0);
}

TEST_F(ImGuiLayerTest, TheGamesLetterboxScaleNeitherMovesTheWindowNorIsLost) {
  Changed changed;
  for (int i = 0; i < 4; ++i) {
    changed = CountChanged(Frame(true, 1080, 1920));
  }
  EXPECT_GT(changed.inside, 200 * 150 / 2);
  EXPECT_EQ(changed.outside, 0);
}

SDL_Event PressAt(int x, int y) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.x = x;
  press.button.y = y;
  return press;
}

TEST_F(ImGuiLayerTest, APressOverAnImGuiWindowIsImGuis) {
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
  // The pointer really moves on the X server; ImGui reads it when a frame begins.
  auto settle = [&](int x, int y, bool wanted) {
    for (int i = 0; i < 60 && layer_->WantsMouse() != wanted; ++i) {
      SDL_WarpMouseInWindow(window_, x, y);
      Frame(true);
      SDL_Delay(5);
    }
    return layer_->WantsMouse() == wanted;
  };
  ASSERT_TRUE(settle(100, 80, true)) << "ImGui never saw the pointer over its window";
  EXPECT_TRUE(layer_->ProcessEvent(PressAt(100, 80)));
  ASSERT_TRUE(settle(400, 300, false));
  EXPECT_FALSE(layer_->ProcessEvent(PressAt(400, 300))) << "a press on the board is the game's";
}

TEST_F(ImGuiLayerTest, KeysGoToTheGameUnlessImGuiTakesText) {
  Frame(true);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_a;
  EXPECT_FALSE(layer_->ProcessEvent(key)) << "no ImGui text field has focus";
  EXPECT_FALSE(layer_->WantsKeyboard());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(layer_->ProcessEvent(quit));
}

}  // namespace
}  // namespace mb
