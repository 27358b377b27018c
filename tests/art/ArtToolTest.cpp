// The PNG files the art tool writes: what the install rules and the look checks rely on.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/art/Art.h"
#include "platform/sdl/art/Sheet.h"
#include "support/TempFolder.h"

namespace mb::art {
namespace {

// Every test writes into a fresh folder of its own.
class TempDir : public ::testing::Test {
 protected:
  // Only builds the path and creates nothing, so a test can name a file in a subfolder that does
  // not exist.
  std::string File(const std::string& name) const { return (folder_.Path() / name).string(); }

 private:
  test::TempFolder folder_;
};

// Stays all zero when the file cannot be read, so a failed read shows up as a wrong size in the
// tests.
struct Png {
  int width = 0, height = 0;
  std::uint32_t centre = 0;  // premultiplied, as cairo reads it
};

Png ReadPng(const std::string& path) {
  // Cairo returns a surface even on failure, never null. The status tells the cases apart, and the
  // surface must be destroyed in both.
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  Png png;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    png.width = cairo_image_surface_get_width(surface);
    png.height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The stride counts bytes, so the row offset is added before the cast and the column after it.
    // The pixel has to be copied out before the surface, which owns the data, is destroyed.
    png.centre = reinterpret_cast<const std::uint32_t*>(data + (png.height / 2) * stride)[png.width / 2];
  }
  cairo_surface_destroy(surface);
  return png;
}

using PngFiles = TempDir;

TEST_F(PngFiles, KeepAHalfTransparentColourThroughWritingAndReading) {
  // Straight alpha: half opaque with full red. Multiplying by alpha twice on the way would leave
  // red near 0x40 instead of 0x80.
  Image image{4, 4, std::vector<std::uint32_t>(16, 0x80FF8A3Du)};
  std::string error;
  ASSERT_TRUE(WritePng(image, File("half.png"), &error)) << error;
  const Png png = ReadPng(File("half.png"));
  ASSERT_EQ(png.width, 4);
  EXPECT_EQ(png.centre >> 24, 0x80u);
  // Read back premultiplied: 0xFF * 0x80 / 0xFF = 0x80 in red.
  EXPECT_NEAR(static_cast<int>((png.centre >> 16) & 0xFF), 0x80, 1);
  // 138 * 128 / 255 is 69 in whole numbers, and the tolerance of 1 allows for either way of
  // rounding.
  EXPECT_NEAR(static_cast<int>((png.centre >> 8) & 0xFF), 0x8A * 0x80 / 0xFF, 1);
}

TEST_F(PngFiles, AnUnwritablePathIsReportedNotIgnored) {
  const Image image = DrawSprite("Block/0", 8, 8);
  std::string error;
  EXPECT_FALSE(WritePng(image, File("missing-folder/x.png"), &error));
  // The message has to name the path that failed, not just say that writing did.
  EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;
}

using ArtTool = TempDir;

TEST_F(ArtTool, WritesTheIconAtTheAskedSize) {
  const std::string out = File("icon.png");
  // The command runs through the shell, so the path is quoted in case the temporary folder's name
  // holds spaces.
  const std::string command = std::string(MARBLETON_ART_TOOL) + " --sprite App/Icon --size 48x48 --out '" + out + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Png png = ReadPng(out);
  EXPECT_EQ(png.width, 48);
  EXPECT_EQ(png.height, 48);
  EXPECT_EQ(png.centre >> 24, 0xFFu) << "the icon's middle is solid";
}

TEST_F(ArtTool, RefusesAnUnknownSpriteAndWritesNothing) {
  const std::string out = File("nothing.png");
  const std::string command =
      std::string(MARBLETON_ART_TOOL) + " --sprite Block/9 --size 48x48 --out '" + out + "' 2> /dev/null";
  // Both halves matter: the exit status lets a calling script stop, and the absent file means no
  // stale or empty picture is taken for a result.
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace mb::art
