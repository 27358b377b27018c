// The marbleton program run as a player would start it, on the private X display: with the
// autopilot playing, on fixed steps, writing its last frame. The picture must show the game:
// not blank, and the blocks' colours on the board.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "board/BoardGeometry.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/Letterbox.h"
#include "scenes/SinglePlayerScene.h"
#include "support/TempFolder.h"

namespace mb {
namespace {

int RunGame(const std::string& arguments) {
  const std::string command = std::string("'") + MARBLETON_PROGRAM + "' " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Rgb {
  int r, g, b;
};

// The seven block colours of the look, by type code.
constexpr std::array<Rgb, 7> kBlockColours{{{0x38, 0xC6, 0xF4}, {0xF5, 0xB7, 0x00}, {0xFF, 0xDD, 0x33},
                                            {0xFF, 0xE0, 0x66}, {0xE2, 0x3B, 0x4E}, {0xFF, 0x9A, 0x1F},
                                            {0x8E, 0x4F, 0xD6}}};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

// The board's cells in the picture of a window of that size: the scene's own camera seen
// through the letterbox.
SDL_Rect BoardArea(int width, int height) {
  HeadlessRunner runner;
  SinglePlayerScene scene = BuildSinglePlayerScene(runner.engine());
  const Letterbox box(static_cast<float>(width), static_cast<float>(height));
  const Vector3 low = scene.camera->WorldToScreenPoint(CellPosition(0, 0) - Vector3{0.5f, 0.5f, 0.0f});
  const Vector3 high = scene.camera->WorldToScreenPoint(CellPosition(4, 4) + Vector3{0.5f, 0.5f, 0.0f});
  const Vector2 a = box.ToDrawable({low.x, low.y});
  const Vector2 b = box.ToDrawable({high.x, high.y});
  return {static_cast<int>(a.x), static_cast<int>(b.y), static_cast<int>(b.x - a.x), static_cast<int>(a.y - b.y)};
}

TEST(ClientRun, AnAutopilotMatchShowsTheBoardWithItsBlocks) {
  test::TempFolder folder;
  const std::string shot = (folder.Path() / "match.png").string();
  ASSERT_EQ(RunGame("--scene 4 --autopilot 0.5 --fixed-step --frames 900 --seed 5 --software --windowed 540x960 --config-dir '" +
                folder.Path().string() + "' --screenshot '" + shot + "'"),
            0);
  SDL_Surface* picture = IMG_Load(shot.c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 540);
  EXPECT_EQ(picture->h, 960);

  const SDL_Rect board = BoardArea(picture->w, picture->h);
  std::array<int, 7> near{};
  int distinct = 0;
  Rgb last{-1, -1, -1};
  for (int y = board.y; y < board.y + board.h; y += 2) {
    for (int x = board.x; x < board.x + board.w; x += 2) {
      const Rgb p = PixelAt(picture, x, y);
      if (p.r != last.r || p.g != last.g || p.b != last.b) {
        ++distinct;
        last = p;
      }
      for (std::size_t c = 0; c < kBlockColours.size(); ++c) {
        const Rgb& k = kBlockColours[c];
        const int d = std::abs(p.r - k.r) + std::abs(p.g - k.g) + std::abs(p.b - k.b);
        near[c] += d < 60 ? 1 : 0;
      }
    }
  }
  SDL_FreeSurface(picture);
  EXPECT_GT(distinct, 200) << "the board area is nearly one flat colour";
  const int samples = (board.w / 2) * (board.h / 2);
  int coloursSeen = 0;
  for (int count : near) {
    coloursSeen += count > samples / 400 ? 1 : 0;
  }
  EXPECT_GE(coloursSeen, 4) << "too few of the seven block colours show on the board";
}

// Sound through OpenAL Soft's silent backend, and with no backend at all, so that opening the
// default device fails as on a machine without a sound card: the game plays its frames either
// way and, without a device, says so once.
struct AudioCase {
  const char* name;
  const char* drivers;  // OpenAL Soft's backend list
  int soundOffWarnings;
};
void PrintTo(const AudioCase& c, std::ostream* out) { *out << c.name; }

class ClientAudio : public ::testing::TestWithParam<AudioCase> {};

TEST_P(ClientAudio, TheGamePlaysItsFramesAndExitsCleanly) {
  test::TempFolder folder;
  const std::filesystem::path shot = folder.Path() / "last.png";
  const std::filesystem::path errors = folder.Path() / "stderr.txt";
  const std::string command = std::string("ALSOFT_DRIVERS='") + GetParam().drivers + "' '" + MARBLETON_PROGRAM +
                              "' --autopilot 0.5 --fixed-step --frames 240 --seed 3 --software --windowed 270x480" +
                              " --config-dir '" + folder.Path().string() + "' --screenshot '" + shot.string() +
                              "' > /dev/null 2> '" + errors.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(shot)) << "the last frame was never drawn";
  std::ifstream log(errors);
  int warnings = 0;
  int soundOff = 0;
  for (std::string line; std::getline(log, line);) {
    warnings += line.rfind("[Warning]", 0) == 0 ? 1 : 0;
    soundOff += line.rfind("[Warning] Sound is off: ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(soundOff, GetParam().soundOffWarnings);
  EXPECT_EQ(warnings, soundOff) << "only the missing device is worth a warning";
}

INSTANTIATE_TEST_SUITE_P(Backends, ClientAudio,
                         ::testing::Values(AudioCase{"SilentBackend", "null", 0},
                                           AudioCase{"NoDevice", "no-such-backend", 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(ClientRun, HelpAndBadOptionsAnswerOnTheCommandLine) {
  EXPECT_EQ(RunGame("--help"), 0);
  EXPECT_EQ(RunGame("--windowed 12by3"), 2);
  EXPECT_NE(RunGame("--scene 9"), 0);
}

TEST(ClientRun, WithoutADisplayTheProgramSaysSoAndFails) {
  EXPECT_NE(std::system(("DISPLAY= WAYLAND_DISPLAY= '" + std::string(MARBLETON_PROGRAM) +
                         "' --frames 1 > /dev/null 2>&1").c_str()),
            0);
}

}  // namespace
}  // namespace mb
