/*
 * Checks that RoundToInt sends exact halves to the even neighbour, for either sign: 0.5 gives 0,
 * while 1.5 gives 2.
 */
#include <gtest/gtest.h>

#include "engine/Rounding.h"
#include "platform/headless/Headless.h"

namespace mb {
namespace {

TEST(Rounding, HalvesGoToEven) {
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {5.5f, 6}, {-0.5f, 0},
                                         {-1.5f, -2}, {0.49f, 0}, {0.51f, 1}, {12.5f, 12}};
  for (auto [value, expected] : cases) {
    EXPECT_EQ(RoundToInt(value), expected) << value;
  }
}

}  // namespace
}  // namespace mb
