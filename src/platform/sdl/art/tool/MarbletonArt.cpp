// marbleton-art: writes the game's pictures as PNG files (one sprite, or a contact sheet of all),
// and times drawing every sprite for one screen, as the client does at start-up.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <vector>

#include "platform/sdl/art/Art.h"
#include "platform/sdl/art/Sheet.h"

namespace {

// Command-line front end to the art library: main reads the options, settles on one mode and hands
// the work to a helper. Write saves a single picture, Pack gives each sprite a file of its own,
// and Time measures the drawing without saving anything. Sizes typed as text go through ParseSize,
// which leaves its target untouched when it refuses. The helpers' results become the exit code: 0
// for success and 1 for a file that couldn't be written, while main itself returns 2 for arguments
// it can't use.
bool ParseSize(const std::string& text, mb::art::Size* size) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The last %c is there to catch leftovers: 540x960 fills three fields and passes, 540x960px
  // fills four and is refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0) {
    return false;
  }
  *size = {w, h};
  return true;
}

int Write(const mb::art::Image& image, const std::string& path, bool grey) {
  std::string error;
  if (!mb::art::WritePng(grey ? mb::art::Greyscale(image) : image, path, &error)) {
    std::fprintf(stderr, "marbleton-art: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d)\n", path.c_str(), image.width, image.height);
  return 0;
}

// Draws every sprite at its on-screen size, several times, and reports median, min and max.
int Time(const mb::art::Size& screen, int runs) {
  using Clock = std::chrono::steady_clock;
  auto millis = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::vector<double> ms;
  std::vector<std::pair<double, std::string>> slowest;  // from the last run
  std::size_t pixels = 0;
  for (int run = 0; run < runs; ++run) {
    // Cleared in each run, so the pixel count and the slowest sprites describe one pass, not the
    // sum of all.
    pixels = 0;
    slowest.clear();
    const auto start = Clock::now();
    for (const std::string& name : mb::art::SpriteNames()) {
      // Only the screen's width matters here; the height in WxH has to be valid but changes
      // nothing.
      const mb::art::Size size = mb::art::ScreenSize(name, screen.width);
      const auto before = Clock::now();
      // The drawn image is a temporary that dies at the end of this statement, so the time taken
      // below includes freeing it.
      pixels += mb::art::DrawSprite(name, size.width, size.height).pixels.size();
      slowest.emplace_back(millis(Clock::now() - before), name);
    }
    ms.push_back(millis(Clock::now() - start));
  }
  // Sorting the reversed range puts the longest time first.
  std::sort(slowest.rbegin(), slowest.rend());
  // Puts the minimum first, the maximum last and the median at half the count: ms[3] of 7 runs, or
  // the upper of the middle two, ms[2], of 4. There must be at least one run, which the range on
  // --runs ensures.
  std::sort(ms.begin(), ms.end());
  std::printf("%zu sprites for a %d px wide screen (%.1f Mpixel): median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
              mb::art::SpriteNames().size(), screen.width, static_cast<double>(pixels) / 1e6, ms[ms.size() / 2], ms.front(), ms.back(), runs);
  std::printf("slowest:");
  for (std::size_t i = 0; i < std::min<std::size_t>(3, slowest.size()); ++i) {
    std::printf(" %s %.1f ms%s", slowest[i].second.c_str(), slowest[i].first, i + 1 < 3 ? "," : "\n");
  }
  return 0;
}

// Every sprite at its size on a screen `screenWidth` pixels wide, as DIR/<name>.png: the
// pictures a build without cairo (the browser's) ships instead of drawing them.
int Pack(const std::string& folder, int screenWidth) {
  int written = 0;
  for (const std::string& name : mb::art::SpriteNames()) {
    const mb::art::Size size = mb::art::ScreenSize(name, screenWidth);
    // Slashes in a name become folders: Scene/Cloud ends up as Scene/Cloud.png under the target,
    // so its parent folder has to exist first.
    const std::filesystem::path file = std::filesystem::path(folder) / (name + ".png");
    std::error_code ec;
    // A failure here isn't reported on its own; it surfaces when WritePng can't create the file.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    // The first failure ends the run; files written before it stay.
    if (!mb::art::WritePng(mb::art::DrawSprite(name, size.width, size.height), file.string(), &error)) {
      std::fprintf(stderr, "marbleton-art: %s\n", error.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("wrote %d sprites for a %d px wide screen to %s\n", written, screenWidth, folder.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws Marbleton's pictures and writes them as PNG files."};
  std::string sheet, mockup, only, sprite, sizeText = "256x256", out, timeText;
  bool list = false, grey = false;
  int runs = 7, rowHeight = 180;
  app.add_option("--sheet", sheet, "write a contact sheet of every sprite to this PNG file");
  app.add_option("--only", only, "with --sheet: only the sprites whose names start with this");
  app.add_option("--row", rowHeight, "with --sheet: the height of a row of sprites in pixels")->capture_default_str()->check(CLI::Range(16, 1024));
  app.add_option("--mockup", mockup, "write a still of the match screen put together from the sprites (width from --size)");
  app.add_option("--sprite", sprite, "the name of one sprite to write (see --list)");
  app.add_option("--size", sizeText, "the sprite's size, WxH in pixels")->capture_default_str();
  app.add_option("--out", out, "the PNG file for --sprite");
  app.add_flag("--grey", grey, "write in greyscale, as a player who sees no colour would see it");
  app.add_flag("--list", list, "print every sprite name");
  std::string pack;
  int packWidth = 1080;
  app.add_option("--pack", pack, "write every sprite at its on-screen size as DIR/<name>.png");
  app.add_option("--screen-width", packWidth, "with --pack: the width of the portrait screen in pixels")
      ->capture_default_str()->check(CLI::Range(90, 4320));
  app.add_option("--time", timeText, "time drawing every sprite for a WxH screen, as the client does at start-up");
  app.add_option("--runs", runs, "how many timed runs for --time")->capture_default_str()->check(CLI::Range(1, 1000));
  // The macro returns from main itself for --help and for bad options, so the code below sees only
  // numbers that passed the range checks.
  CLI11_PARSE(app, argc, argv);

  // The modes are tried in a fixed order and the first one given wins: --list beside --sheet
  // prints the names and writes no sheet.
  if (list) {
    for (const std::string& name : mb::art::SpriteNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (!pack.empty()) {
    return Pack(pack, packWidth);
  }
  if (!timeText.empty()) {
    mb::art::Size screen;
    if (!ParseSize(timeText, &screen)) {
      std::fprintf(stderr, "marbleton-art: --time wants WxH, e.g. 1080x1920, not '%s'\n", timeText.c_str());
      return 2;
    }
    return Time(screen, runs);
  }
  if (!sheet.empty()) {
    const mb::art::Image image = mb::art::ContactSheet(rowHeight, only);
    if (image.pixels.empty()) {
      std::fprintf(stderr, "marbleton-art: no sprite name starts with '%s' (--list shows them)\n", only.c_str());
      return 2;
    }
    return Write(image, sheet, grey);
  }
  if (!mockup.empty()) {
    mb::art::Size size{540, 960};
    // sizeText holds 256x256 even when --size wasn't given, so the option's count tells the two
    // cases apart and 540x960 stays the default for a mockup.
    if (app.count("--size") > 0 && !ParseSize(sizeText, &size)) {
      std::fprintf(stderr, "marbleton-art: --size wants WxH with positive numbers, e.g. 540x960, not '%s'\n", sizeText.c_str());
      return 2;
    }
    // Only the width is passed on: 600x600 gives a picture of 600 x 1067.
    return Write(mb::art::Mockup(size.width), mockup, grey);
  }
  if (sprite.empty()) {
    std::fprintf(stderr, "marbleton-art: nothing to do; give --sheet FILE, --sprite NAME --out FILE, --mockup FILE, --list or --time WxH\n%s",
                 app.help().c_str());
    return 2;
  }
  if (!mb::art::HasSprite(sprite)) {
    std::fprintf(stderr, "marbleton-art: no sprite named '%s' (--list shows them)\n", sprite.c_str());
    return 2;
  }
  mb::art::Size size;
  if (!ParseSize(sizeText, &size)) {
    std::fprintf(stderr, "marbleton-art: --size wants WxH with positive numbers, e.g. 512x512, not '%s'\n", sizeText.c_str());
    return 2;
  }
  if (out.empty()) {
    std::fprintf(stderr, "marbleton-art: --sprite needs --out FILE.png\n");
    return 2;
  }
  return Write(mb::art::DrawSprite(sprite, size.width, size.height), out, grey);
}
