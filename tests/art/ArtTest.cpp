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

std::uint32_t Alpha(std::uint32_t p) { return p >> 24; }

double Luma(std::uint32_t p) {
  return (0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF)) / 255.0;
}

// A readable test name from a sprite name: "Character/Local/win/2" -> "Character_Local_win_2".
std::string CaseName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

struct SizeCase {
  const char* label;
  int width, height;
};

const SizeCase kSizes[] = {{"Tiny24", 24, 24}, {"Block64", 64, 64}, {"Wide300x100", 300, 100},
                           {"Tall90x160", 90, 160}, {"Large512", 512, 512}};

class EverySpriteAtEverySize : public ::testing::TestWithParam<std::tuple<std::string, SizeCase>> {};

TEST_P(EverySpriteAtEverySize, DrawsAVisibleImageOfTheAskedSize) {
  const auto& [name, size] = GetParam();
  const Image image = DrawSprite(name, size.width, size.height);
  ASSERT_EQ(image.width, size.width);
  ASSERT_EQ(image.height, size.height);
  ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size.width) * size.height);
  const auto visible = std::count_if(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return Alpha(p) > 16; });
  // Even the thinnest picture (a track, a trail) covers a few percent of its box.
  EXPECT_GT(static_cast<double>(visible), 0.02 * static_cast<double>(image.pixels.size())) << name << " is (almost) blank";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EverySpriteAtEverySize,
                         ::testing::Combine(::testing::ValuesIn(SpriteNames()), ::testing::ValuesIn(kSizes)),
                         [](const auto& c) {
                           return CaseName(std::get<0>(c.param)) + "_" + std::get<1>(c.param).label;
                         });

struct BadRequest {
  const char* label;
  const char* name;
  int width, height;
};

class BadRequests : public ::testing::TestWithParam<BadRequest> {};

TEST_P(BadRequests, GiveAnEmptyImage) {
  const BadRequest r = GetParam();
  const Image image = DrawSprite(r.name, r.width, r.height);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
  EXPECT_TRUE(image.pixels.empty());
}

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
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name is listed twice";
  EXPECT_FALSE(HasSprite("block/0")) << "names are case-sensitive";
}

// The seven blocks, each at 64 px: greyscale on white, and the mask of its dark outline.
struct BlockPicture {
  std::vector<double> grey;
  std::vector<bool> ink;
};

BlockPicture Block(int type) {
  const Image image = DrawSprite("Block/" + std::to_string(type), 64, 64);
  BlockPicture picture;
  for (const std::uint32_t p : image.pixels) {
    const double a = Alpha(p) / 255.0;
    picture.grey.push_back(a * Luma(p) + (1 - a));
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
  difference /= static_cast<double>(pa.grey.size());
  EXPECT_GT(difference, 0.06) << "blocks " << a << " and " << b << " look alike without colour";
}

TEST_P(BlockPairs, DifferInTheSilhouetteOfTheirOutline) {
  const auto [a, b] = GetParam();
  const BlockPicture pa = Block(a), pb = Block(b);
  std::size_t both = 0, either = 0;
  for (std::size_t i = 0; i < pa.ink.size(); ++i) {
    both += pa.ink[i] && pb.ink[i];
    either += pa.ink[i] || pb.ink[i];
  }
  ASSERT_GT(either, 0u) << "no dark outline on blocks " << a << " and " << b;
  const double overlap = static_cast<double>(both) / static_cast<double>(either);
  EXPECT_LT(overlap, 0.5) << "blocks " << a << " and " << b << " share most of their outline shape";
}

std::vector<std::pair<int, int>> AllBlockPairs() {
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < 7; ++a) {
    for (int b = a + 1; b < 7; ++b) pairs.emplace_back(a, b);
  }
  return pairs;
}

INSTANTIATE_TEST_SUITE_P(SevenBlocks, BlockPairs, ::testing::ValuesIn(AllBlockPairs()), [](const auto& c) {
  return "Block" + std::to_string(c.param.first) + "And" + std::to_string(c.param.second);
});

TEST(Blocks, KeepTheirSquareProportionsInAWideBox) {
  const Image image = DrawSprite("Block/2", 300, 100);
  int left = image.width, right = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (Alpha(image.pixels[static_cast<std::size_t>(y) * image.width + x]) > 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_LE(right - left + 1, 100) << "the tile was stretched";
  EXPECT_NEAR((left + right) / 2.0, 150, 6) << "the tile is not centred";
}

}  // namespace
}  // namespace mb::art
