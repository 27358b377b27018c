// The end of a match through the real window: the screen behind the result dims, so the board
// does not show through, the result and "Play again" stand out on their panel, and nothing
// still asks the player to push. The picture is left in the test temp folder for a look.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/UI.h"
#include "match/SP_SingleplayerHandler.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/GameScreen.h"
#include "scenes/SinglePlayerScene.h"
#include "support/TestWindow.h"
#include "ui/UI_InGame.h"

namespace mb {
namespace {

int Brightness(SDL_Surface* s, SDL_Point p) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + p.y * s->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + p.x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return r + g + b;
}

TEST(EndOfMatch, TheScreenBehindTheResultDimsAndTheResultReads) {
  std::string error;
  auto app = SdlApp::Open(test::TestWindowOptions(540, 960), error);
  ASSERT_TRUE(app) << error;
  HeadlessAudio audio;
  MemorySettingsStore settings;
  Engine engine(EngineDevices{&audio, &app->Input(), &app->Platform(), &settings}, 9);
  engine.Log().SetStandardErrorSink(false);
  audio.SetClock(&engine.Time());
  SinglePlayerScene scene = BuildSinglePlayerScene(engine);
  app->Frame(engine);
  scene.match->SetDiffuculty(0.5f);
  for (int i = 0; i < 240; ++i) {
    app->Frame(engine);
  }
  const std::string before = ::testing::TempDir() + "marbleton-end-of-match-before.png";
  const std::string after = ::testing::TempDir() + "marbleton-end-of-match.png";
  ASSERT_TRUE(app->SaveScreenshot(before, error)) << error;
  scene.match->LocalPlayerPoints = 620;
  scene.match->RemotePlayerPoints = 120;
  scene.match->GameDone = true;
  scene.menu->ShowRematchPanel(true);
  for (int i = 0; i < 30; ++i) {
    app->Frame(engine);
  }
  ASSERT_TRUE(app->SaveScreenshot(after, error)) << error;
  const GameObject* again = engine.World().Find(kPlayAgainButton);
  ASSERT_TRUE(again && again->ActiveInHierarchy());
  EXPECT_EQ(engine.World().Find("PlayHint")->GetComponent<UIText>()->text, "") << "no call to play on a finished match";

  SDL_Surface* open = IMG_Load(before.c_str());
  SDL_Surface* ended = IMG_Load(after.c_str());
  ASSERT_TRUE(open && ended) << IMG_GetError();
  // Outside the result's panel (the plates, the lagoon, the ledge) the screen is dimmed.
  for (const SDL_Point p : {SDL_Point{120, 90}, SDL_Point{270, 800}, SDL_Point{500, 900}}) {
    EXPECT_LT(Brightness(ended, p), Brightness(open, p) * 3 / 4) << "at " << p.x << "," << p.y;
  }
  SDL_FreeSurface(open);
  SDL_FreeSurface(ended);
}

}  // namespace
}  // namespace mb
