/*
 * Turns the argument vector into an AppOptions, giving back nothing when the game should start and
 * an exit status when it should not. CLI11 writes most values straight into the caller's struct.
 * Window size, server address, seed and autopilot go through locals first, because they must be
 * split or because the caller has to know whether they were given. Those locals are examined only
 * once cli::Parse lets the run go on, and a refusal there prints one line to stderr and returns 2.
 */
#include "AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "common/SceneCatalogue.h"

namespace mb {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0;
  int h = 0;
  char extra = 0;
  // The trailing %c catches leftovers: "450x800" converts 2 items, "450x800px" 3 and "450" only 1,
  // so just the first passes. width and height stay untouched on refusal.
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 90 || h < 160 || w > 16384 || h > 16384) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options) {
  CLI::App app{"Marbleton: push blocks into the board, line up three or more, and lead by 500 points to win."};
  std::string windowed;
  std::uint64_t seed = 0;
  float autopilot = 0.5f;
  app.add_option("--scene", options.scene, "scene to start: 0 start-up (name, then the main menu), 1 the main menu, "
                                           "2 online, 3 tutorial, 4 a match against the computer, 5 the same against "
                                           "an invented online opponent")
      ->capture_default_str()->check(CLI::Range(0, mb::kSceneCount - 1));
  // Built from the struct's own defaults, so an omitted --server goes through the same split below
  // as a typed one.
  std::string server = options.serverHost + ":" + std::to_string(options.serverPort);
  app.add_option("--server", server, "the room server for friends games and quick match, as HOST:PORT")
      ->capture_default_str();
  app.add_option("--press", options.presses, "press the on-screen button of this name at this game time, e.g. "
                                            "InGameMenuButton@5 (repeatable, in order)");
  auto* seedOption = app.add_option("--seed", seed, "seed of every random draw (default: from the clock)");
  app.add_option("--config-dir", options.configDir, "keep the settings file in this folder instead of the XDG one");
  app.add_option("--windowed", windowed, "play in a window of this size, e.g. 450x800");
  app.add_flag("--fullscreen", options.fullscreen, "start in fullscreen (F11 or Alt+Enter toggles)");
  app.add_flag("--mute", options.mute, "play without sound");
  // The check applies to a typed value only, so the default of -1, play until closed, stands.
  app.add_option("--frames", options.frames, "quit after this many frames")->check(CLI::PositiveNumber);
  app.add_flag("--fixed-step", options.fixedStep, "step 1/60 s per frame, so a scripted run repeats exactly");
  app.add_option("--screenshot", options.screenshot, "write the last frame to this PNG file");
  auto* pilot = app.add_option("--autopilot", autopilot, "let the autopilot of this strength (0 to 1) play your side")
                    ->check(CLI::Range(0.0f, 1.0f));
  app.add_flag("--software", options.software, "draw with SDL's software renderer");
  app.add_flag("--console", options.console, "show the developer's log console over the game (Left Shift + Tab "
                                             "shows the network traffic window with or without it)");
  app.footer("Exit status: 0 when the window is closed (or --frames have run), 1 when no window opens, no font is "
             "found or the screenshot cannot be written, 2 when the command line is refused.");
  cli::AddVersion(app, "marbleton");
  if (const auto status = cli::Parse(app, "marbleton", argc, argv)) {
    return status;
  }
  if (!windowed.empty() && !ParseWindowSize(windowed, options.windowWidth, options.windowHeight)) {
    std::fprintf(stderr, "marbleton: --windowed wants WIDTHxHEIGHT of at least 90x160, such as 450x800; got '%s'\n",
                 windowed.c_str());
    return 2;
  }
  if (options.fullscreen && !windowed.empty()) {
    std::fprintf(stderr, "marbleton: choose --windowed or --fullscreen, not both\n");
    return 2;
  }
  // Splitting at the last colon lets the host contain colons: "::1:7777" gives "::1" and 7777.
  const std::size_t colon = server.rfind(':');
  char* end = nullptr;
  const long port = colon == std::string::npos ? 0 : std::strtol(server.c_str() + colon + 1, &end, 10);
  // An empty host is refused by colon == 0, "host:" by its port of 0 and "host:77x" by the
  // character left at end. The upper bound keeps the cast to 16 bits exact.
  if (colon == std::string::npos || colon == 0 || !end || *end != '\0' || port <= 0 || port > 65535) {
    std::fprintf(stderr, "marbleton: --server wants HOST:PORT, such as 127.0.0.1:7777; got '%s'\n", server.c_str());
    return 2;
  }
  options.serverHost = server.substr(0, colon);
  options.serverPort = static_cast<std::uint16_t>(port);
  // Tests whether the option was given, not its value, so --seed 0 still fixes the seed.
  if (*seedOption) {
    options.seed = seed;
  }
  if (*pilot) {
    options.autopilot = autopilot;
  }
  return std::nullopt;
}

}  // namespace mb
