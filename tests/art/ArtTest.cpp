// The picture catalogue: every name draws at every size, bad requests draw nothing, pixels are
// straight alpha, and the seven blocks stay apart in greyscale and by silhouette.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sdl/art/Art.h"

namespace mb::art {
namespace {

// Pixels are packed as 0xAARRGGBB, so alpha is the top byte, 0 to 255.
std::uint32_t Alpha(std::uint32_t p) { return p >> 24; }

// Brightness from 0 (black) to 1 (white) with the Rec. 601 weights. Alpha plays no part, so a
// faint pixel can still count as bright.
double Luma(std::uint32_t p) {
  return (0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF)) / 255.0;
}

// A readable test name from a sprite name: "Character/Local/win/2" -> "Character_Local_win_2".
std::string CaseName(std::string name) {
  // GoogleTest allows only letters, digits and underscores in a parameter name.
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

struct SizeCase {
  const char* label;
  int width, height;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.label; }

// The labels end up in test names, so they must stay unique and alphanumeric.
const SizeCase kSizes[] = {{"Tiny24", 24, 24}, {"Block64", 64, 64}, {"Wide300x100", 300, 100},
                           {"Tall90x160", 90, 160}, {"Large512", 512, 512}};

// Pairs each catalogue name with each box, so a sprite added to SpriteNames() is covered here
// without further work.
class EverySpriteAtEverySize : public ::testing::TestWithParam<std::tuple<std::string, SizeCase>> {};

TEST_P(EverySpriteAtEverySize, DrawsAVisibleImageOfTheAskedSize) {
  const auto& [name, size] = GetParam();
  const Image image = DrawSprite(name, size.width, size.height);
  ASSERT_EQ(image.width, size.width);
  ASSERT_EQ(image.height, size.height);
  ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size.width) * size.height);
  // Alpha up to 16 of 255 counts as blank. In the 24 by 24 box the 2 % mark is 11.52, so at least
  // 12 pixels must be clearly visible.
  const auto visible = std::count_if(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return Alpha(p) > 16; });
  // Even the thinnest picture (a track, a trail) covers a few percent of its box.
  EXPECT_GT(static_cast<double>(visible), 0.02 * static_cast<double>(image.pixels.size())) << name << " is (almost) blank";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EverySpriteAtEverySize,
                         ::testing::Combine(::testing::ValuesIn(SpriteNames()), ::testing::ValuesIn(kSizes)),
                         [](const auto& c) {
                           // Gives names such as Block_0_Tiny24. GoogleTest refuses duplicates, so
                           // two sprites must not differ only by '/' against '_'.
                           return CaseName(std::get<0>(c.param)) + "_" + std::get<1>(c.param).label;
                         });

struct BadRequest {
  const char* label;
  const char* name;
  int width, height;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const BadRequest& c, std::ostream* out) { *out << c.label; }

class BadRequests : public ::testing::TestWithParam<BadRequest> {};

// Refusal shows as a 0 by 0 image without pixels, which a caller can test for.
TEST_P(BadRequests, GiveAnEmptyImage) {
  const BadRequest r = GetParam();
  const Image image = DrawSprite(r.name, r.width, r.height);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
  EXPECT_TRUE(image.pixels.empty());
}

// "Block" shows that names match whole, not by prefix, and 40000 lies past the 32767 pixels that
// Cairo allows per side.
INSTANTIATE_TEST_SUITE_P(Catalogue, BadRequests,
                         ::testing::Values(BadRequest{"UnknownName", "Block/7", 64, 64},
                                           BadRequest{"EmptyName", "", 64, 64},
                                           BadRequest{"PrefixOfAName", "Block", 64, 64},
                                           BadRequest{"ZeroWidth", "Block/0", 0, 64},
                                           BadRequest{"ZeroHeight", "Block/0", 64, 0},
                                           BadRequest{"NegativeSize", "Block/0", -5, -5},
                                           BadRequest{"BeyondCairosLimit", "Block/0", 40000, 4}),
                         [](const auto& c) { return std::string(c.param.label); });

TEST(Catalogue, NamesAreUniqueAndAllAccepted) {
  std::vector<std::string> names = SpriteNames();
  for (const std::string& name : names) EXPECT_TRUE(HasSprite(name)) << name;
  // adjacent_find sees only equal neighbours, so sorting must come first to bring duplicates
  // together.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name is listed twice";
  EXPECT_FALSE(HasSprite("block/0")) << "names are case-sensitive";
}

// The seven blocks, each at 64 px: greyscale on white, and the mask of its dark outline.
struct BlockPicture {
  std::vector<double> grey;
  std::vector<bool> ink;
};

// Fills both lists in the same pixel order, so two blocks can be compared index by index.
BlockPicture Block(int type) {
  const Image image = DrawSprite("Block/" + std::to_string(type), 64, 64);
  BlockPicture picture;
  for (const std::uint32_t p : image.pixels) {
    const double a = Alpha(p) / 255.0;
    // Blends over white, whose luma is 1: luma 0.2 at alpha 0.5 gives 0.1 + 0.5 = 0.6, and a fully
    // transparent pixel gives 1 whatever its colour.
    picture.grey.push_back(a * Luma(p) + (1 - a));
    // Opacity is needed as well as darkness, because a fully transparent pixel stored as zero has
    // luma 0 and would pass for outline.
    picture.ink.push_back(a > 0.5 && Luma(p) < 0.3);
  }
  return picture;
}

class BlockPairs : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BlockPairs, DifferInGreyscale) {
  const auto [a, b] = GetParam();
  const BlockPicture pa = Block(a), pb = Block(b);
  double difference = 0;
  for (std::size_t i = 0; i < pa.grey.size(); ++i) difference += std::abs(pa.grey[i] - pb.grey[i]);
  // The mean per pixel keeps the limit independent of the picture size: over 64 by 64 pixels, 0.06
  // asks for a total of about 246.
  difference /= static_cast<double>(pa.grey.size());
  EXPECT_GT(difference, 0.06) << "blocks " << a << " and " << b << " look alike without colour";
}

TEST_P(BlockPairs, DifferInTheSilhouetteOfTheirOutline) {
  const auto [a, b] = GetParam();
  const BlockPicture pa = Block(a), pb = Block(b);
  // Measures shared ink against all ink of the pair: 300 common pixels out of 1000 inked in either
  // block give 0.3 and pass, while identical outlines give 1.
  std::size_t both = 0, either = 0;
  for (std::size_t i = 0; i < pa.ink.size(); ++i) {
    both += pa.ink[i] && pb.ink[i];
    either += pa.ink[i] || pb.ink[i];
  }
  // Stops here when neither block has ink, since the overlap would otherwise be 0 divided by 0.
  ASSERT_GT(either, 0u) << "no dark outline on blocks " << a << " and " << b;
  const double overlap = static_cast<double>(both) / static_cast<double>(either);
  EXPECT_LT(overlap, 0.5) << "blocks " << a << " and " << b << " share most of their outline shape";
}

std::vector<std::pair<int, int>> AllBlockPairs() {
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < 7; ++a) {
    // Starting above a lists each pair once and never sets a block against itself: 6 + 5 + 4 + 3 +
    // 2 + 1 = 21 pairs.
    for (int b = a + 1; b < 7; ++b) pairs.emplace_back(a, b);
  }
  return pairs;
}

INSTANTIATE_TEST_SUITE_P(SevenBlocks, BlockPairs, ::testing::ValuesIn(AllBlockPairs()), [](const auto& c) {
  return "Block" + std::to_string(c.param.first) + "And" + std::to_string(c.param.second);
});

// The names the client draws by; a missing one would leave a plain placeholder on screen.
std::vector<std::string> NamesTheClientUses() {
  // Written out instead of taken from SpriteNames(), because a list read from the catalogue could
  // never reveal a name missing there.
  std::vector<std::string> names = {
      "Block/Selected", "Slot/Notch", "Slot/NotchGlow", "Board/Frame", "Board/Floor", "Scene/Background",
      "Scene/Margin", "Scene/Cloud", "UI/Panel", "UI/Button", "UI/Button/Hover", "UI/Button/Pressed",
      "UI/Button/Disabled", "UI/Plate/Local", "UI/Plate/Remote", "UI/LevelBadge", "UI/LeadTrack", "UI/LeadMarker",
      "UI/TurnArrow", "UI/Timer", "UI/Bubble", "Banner/Run", "Banner/YourTurn", "Banner/OpponentsTurn",
      "Banner/Nothing", "Banner/Combo", "Banner/Won", "Banner/Lost", "Effect/PointToken", "Effect/Charge",
      "Effect/Remove", "Effect/Smoke", "Effect/Trail", "Effect/Burst", "App/Icon"};
  for (int i = 0; i < 7; ++i) names.push_back("Block/" + std::to_string(i));
  for (const char* side : {"Local", "Remote"}) {
    // Two sides, four states and four frames add 32 names, such as Character/Local/win/2.
    for (const char* state : {"kurbeln", "leerlauf", "win", "loose"}) {
      for (int frame = 0; frame < 4; ++frame) {
        names.push_back(std::string("Character/") + side + "/" + state + "/" + std::to_string(frame));
      }
    }
  }
  return names;
}

class ClientName : public ::testing::TestWithParam<std::string> {};

TEST_P(ClientName, IsInTheCatalogue) {
  EXPECT_TRUE(HasSprite(GetParam()));
  // Looked up in the list too, because a name that HasSprite accepts but the list omits would
  // escape the tests that run over SpriteNames().
  const std::vector<std::string> names = SpriteNames();
  EXPECT_NE(std::find(names.begin(), names.end(), GetParam()), names.end()) << "missing from SpriteNames()";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ClientName, ::testing::ValuesIn(NamesTheClientUses()),
                         [](const auto& c) { return CaseName(c.param); });

// Rows are stored one after another: in a 300 by 200 image the centre is 100 * 300 + 150 = 30150.
// The image must not be empty.
std::uint32_t Centre(const Image& image) {
  return image.pixels[static_cast<std::size_t>(image.height / 2) * image.width + image.width / 2];
}

TEST(StraightAlpha, APanelsHalfTransparentBodyKeepsItsCream) {
  const std::uint32_t p = Centre(DrawSprite("UI/Panel", 300, 200));
  EXPECT_NEAR(static_cast<int>(Alpha(p)), 252, 2) << "99 % opaque, so nothing beneath shows through its text";
  // Premultiplied, the cream 0xFFF8EC would come out a little darker.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0xFF, 2);
  // Premultiplied at alpha 252, green 248 would drop to 245 and blue 236 to 233, three off and so
  // outside the tolerance of 2.
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0xF8, 2);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xEC, 2);
}

TEST(StraightAlpha, ADisabledButtonIsHalfAsOpaqueButNotDarker) {
  const std::uint32_t normal = Centre(DrawSprite("UI/Button", 360, 128));
  const std::uint32_t disabled = Centre(DrawSprite("UI/Button/Disabled", 360, 128));
  EXPECT_EQ(Alpha(normal), 255u);
  EXPECT_NEAR(static_cast<int>(Alpha(disabled)), 128, 2);
  // Multiplied by an alpha near 128, even white would only reach a luma of about 0.5, so passing
  // 0.6 proves the colour was left alone.
  EXPECT_GT(Luma(disabled), 0.6) << "the colour was multiplied by its alpha";
}

TEST(StraightAlpha, FullyTransparentPixelsAreZero) {
  const Image image = DrawSprite("Effect/Trail", 64, 64);
  EXPECT_EQ(image.pixels.front(), 0u) << "a transparent corner carries no stray colour";
}

// Mean difference over all four channels, from 0 for equal pictures to 1 for opposite extremes.
// Both images must have the same size, as one index serves both.
double Difference(const Image& a, const Image& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16, 24}) {
      sum += std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF));
    }
  }
  return sum / (4.0 * 255.0 * static_cast<double>(a.pixels.size()));
}

class CharacterStates : public ::testing::TestWithParam<const char*> {};

TEST_P(CharacterStates, AnimateFromFrameToFrame) {
  for (const char* side : {"Local", "Remote"}) {
    const std::string base = std::string("Character/") + side + "/" + GetParam() + "/";
    for (int frame = 0; frame < 4; ++frame) {
      const Image a = DrawSprite(base + std::to_string(frame), 120, 160);
      // The remainder wraps frame 3 round to frame 0, so the step that closes the loop is checked
      // as well.
      const Image b = DrawSprite(base + std::to_string((frame + 1) % 4), 120, 160);
      // At 120 by 160 the limit equals about 38 pixels going from transparent zero to opaque
      // white, so a small movement is enough.
      EXPECT_GT(Difference(a, b), 0.002) << base << frame << " and the next frame are the same picture";
    }
  }
}

TEST_P(CharacterStates, LookUnlikeTheOtherStates) {
  for (const char* other : {"kurbeln", "leerlauf", "win", "loose"}) {
    // Turned into a string so that the text is compared; two bare char pointers would be compared
    // by address.
    if (std::string(other) == GetParam()) continue;
    const Image a = DrawSprite(std::string("Character/Local/") + GetParam() + "/0", 120, 160);
    const Image b = DrawSprite(std::string("Character/Local/") + other + "/0", 120, 160);
    // Five times the limit between frames, so a state must stand out by more than a small
    // movement.
    EXPECT_GT(Difference(a, b), 0.01) << GetParam() << " looks like " << other;
  }
}

INSTANTIATE_TEST_SUITE_P(Monkeys, CharacterStates, ::testing::Values("kurbeln", "leerlauf", "win", "loose"),
                         [](const auto& c) { return std::string(c.param); });

TEST(Monkeys, TheOpponentIsNotTheLocalMonkeyRecoloured) {
  // The opponent's monkey faces the other way, so its crank is on the other side.
  const Image local = DrawSprite("Character/Local/leerlauf/0", 120, 160);
  const Image remote = DrawSprite("Character/Remote/leerlauf/0", 120, 160);
  // The share of total opacity that lies in the right half: 0.5 for a symmetric figure, more when
  // it leans right.
  auto massRight = [](const Image& image) {
    double left = 0, right = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        (x < image.width / 2 ? left : right) += Alpha(image.pixels[static_cast<std::size_t>(y) * image.width + x]);
      }
    }
    return right / (left + right);
  };
  // Mirrored figures have shares that add up to 1, such as 0.45 and 0.55.
  EXPECT_NEAR(massRight(local) + massRight(remote), 1.0, 0.05) << "the two should mirror each other";
  // Needed beside the sum, since two symmetric figures at 0.5 each would also add up to 1 without
  // being mirrored.
  EXPECT_GT(std::abs(massRight(local) - 0.5), 0.02) << "the figure should not be symmetric";
}

TEST(FilledSprites, ReachTheEdgesOfAnyBox) {
  for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    const Image image = DrawSprite("Scene/Background", w, h);
    // The first and last pixels are opposite corners, so empty bars at the sides or above and
    // below would show up here.
    for (const std::uint32_t p : {image.pixels.front(), image.pixels.back()}) EXPECT_EQ(Alpha(p), 255u);
  }
}

TEST(BoardFrame, CellsFillTheInnerFiveOfFiveAndAHalfCellWidths) {
  // At 560 px one cell is 100 px and the frame border 30 px on every side.
  const Image image = DrawSprite("Board/Frame", 560, 560);
  auto at = [&](int x, int y) { return image.pixels[static_cast<std::size_t>(y) * image.width + x]; };
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      // Samples cell centres: 30 px of border plus half a cell is 80, then 100 px per cell up to
      // 480.
      EXPECT_GT(Luma(at(80 + 100 * col, 80 + 100 * row)), 0.8) << "cell " << col << "," << row << " is not light";
    }
  }
  for (int i = 0; i <= 5; ++i) {
    // Edges lie at 30, 130 and so on to 530; the last is read at 529, just inside the final cell.
    // Row 80 runs through the middle of the top cells, clear of the horizontal seams.
    EXPECT_LT(Luma(at(30 + 100 * i - (i == 5 ? 1 : 0), 80)), 0.5) << "no dark seam at cell edge " << i;
  }
  EXPECT_LT(Luma(at(15, 280)), 0.6) << "the border is wood";
  EXPECT_EQ(Alpha(at(280, 2)), 255u) << "the frame fills its box";
}

TEST(Blocks, KeepTheirSquareProportionsInAWideBox) {
  const Image image = DrawSprite("Block/2", 300, 100);
  int left = image.width, right = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Counts only pixels more than half opaque, so faint ones at the rim do not widen the
      // measured tile.
      if (Alpha(image.pixels[static_cast<std::size_t>(y) * image.width + x]) > 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_LE(right - left + 1, 100) << "the tile was stretched";
  // A centred tile over columns 100 to 199 has its middle at 149.5 and passes; one pushed to the
  // left edge would have it at 49.5.
  EXPECT_NEAR((left + right) / 2.0, 150, 6) << "the tile is not centred";
}

}  // namespace
}  // namespace mb::art
