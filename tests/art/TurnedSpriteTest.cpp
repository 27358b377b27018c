// Turned pictures: the box that holds a turn, and a half turn that reads the picture backwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/sdl/art/Art.h"

namespace mb::art {
namespace {

// Turns sprites through DrawTurnedSprite and checks the result's size and its pixels. TurnCase
// rows hold a box, an angle and the box expected after the turn, which both TurnedSize and the
// drawn image must match. The pixel tests compare a turned or mirrored image with the plain
// DrawSprite one, using Distance to forgive small resampling differences and counting the pixels
// that are further off.
struct TurnCase {
  const char* name;
  int width, height;
  double degrees;
  int turnedWidth, turnedHeight;
};
void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

class TurnedBox : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedBox, HoldsTheTurnedPictureAndNoMore) {
  const TurnCase& c = GetParam();
  int w = 0;
  int h = 0;
  TurnedSize(c.width, c.height, c.degrees, w, h);
  EXPECT_EQ(w, c.turnedWidth);
  EXPECT_EQ(h, c.turnedHeight);
  // Callers may reserve room from TurnedSize before drawing, so the real image must agree with it
  // to the pixel.
  const Image image = DrawTurnedSprite("Block/2", c.width, c.height, c.degrees, false);
  EXPECT_EQ(image.width, c.turnedWidth);
  EXPECT_EQ(image.height, c.turnedHeight);
}

// The box is width * cos + height * sin by width * sin + height * cos, rounded up. For 180x240 at
// 3 degrees that is 192.3 by 249.1, giving 193x250. The quarter turns must give exactly 50,
// although the computed cosine of 90 degrees is a tiny non-zero number that plain rounding up
// could turn into 51.
INSTANTIATE_TEST_SUITE_P(Turns, TurnedBox,
                         ::testing::Values(TurnCase{"None", 100, 50, 0.0, 100, 50},
                                           TurnCase{"Quarter", 100, 50, 90.0, 50, 100},
                                           TurnCase{"Half", 100, 50, 180.0, 100, 50},
                                           TurnCase{"BackwardsQuarter", 100, 50, -90.0, 50, 100},
                                           TurnCase{"Eighth", 100, 100, 45.0, 142, 142},
                                           TurnCase{"Slight", 180, 240, 3.0, 193, 250}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The largest gap in any one channel, so one badly wrong channel is not averaged away: gaps of 0,
// 0, 10 and 3 give 10.
int Distance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

TEST(TurnedSprite, AHalfTurnIsThePictureReadBackwardsAndAMirrorReadsEachRowBackwards) {
  const Image plain = DrawSprite("Character/Local/win/1", 90, 120);
  const Image half = DrawTurnedSprite("Character/Local/win/1", 90, 120, 180.0, false);
  const Image mirror = DrawTurnedSprite("Character/Local/win/1", 90, 120, 0.0, true);
  ASSERT_EQ(half.pixels.size(), plain.pixels.size());
  ASSERT_EQ(mirror.pixels.size(), plain.pixels.size());
  int halfOff = 0;
  int mirrorOff = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 90; ++x) {
      const std::uint32_t p = plain.pixels[static_cast<std::size_t>(y * 90 + x)];
      // A half turn sends (x, y) to (89 - x, 119 - y), so the first pixel lands on the last, index
      // 10799.
      halfOff += Distance(p, half.pixels[static_cast<std::size_t>((119 - y) * 90 + (89 - x))]) > 8 ? 1 : 0;
      // A mirror keeps the row and reverses only the column, so the first pixel lands on index 89.
      mirrorOff += Distance(p, mirror.pixels[static_cast<std::size_t>(y * 90 + (89 - x))]) > 8 ? 1 : 0;
    }
  }
  // One percent of the 10800 pixels is 108, which leaves room for edges that resampling shifts
  // slightly.
  EXPECT_LT(halfOff, 90 * 120 / 100);
  EXPECT_LT(mirrorOff, 90 * 120 / 100);
}

// The client draws a round picture unturned whatever its turn; that must not show.
TEST(TurnedSprite, ARoundPictureLooksTheSameTurned) {
  // Counts the sprites tested, so the test cannot pass by finding no round one.
  int round = 0;
  for (const std::string& name : SpriteNames()) {
    if (!IsRound(name)) {
      continue;
    }
    ++round;
    const Image plain = DrawSprite(name, 64, 64);
    // A quarter turn keeps a square box at 64x64, so the pixels can be compared index by index.
    const Image turned = DrawTurnedSprite(name, 64, 64, 90.0, false);
    ASSERT_EQ(turned.pixels.size(), plain.pixels.size()) << name;
    int off = 0;
    for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
      off += Distance(plain.pixels[i], turned.pixels[i]) > 8 ? 1 : 0;
    }
    // Whole-number division makes the limit 40 of 4096 pixels.
    EXPECT_LT(off, 64 * 64 / 100) << name << " is not round";
  }
  EXPECT_GT(round, 0) << "the trail dot is round";
}

TEST(TurnedSprite, AnUnknownNameDrawsNothing) {
  EXPECT_TRUE(DrawTurnedSprite("Nothing/Here", 40, 40, 30.0, true).pixels.empty());
}

}  // namespace
}  // namespace mb::art
