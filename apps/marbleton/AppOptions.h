#pragma once
// The command line of the marbleton program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mb {

struct AppOptions {
  int scene = 0;  // the start-up scene, then the main menu
  std::optional<std::uint64_t> seed;
  std::string configDir;
  int windowWidth = 0;
  int windowHeight = 0;
  bool fullscreen = false;
  bool mute = false;
  long frames = -1;  // quit after this many frames; -1 plays until the window closes
  bool fixedStep = false;
  std::string screenshot;
  std::optional<float> autopilot;
  bool software = false;
  bool console = false;  // the developer's log console over the game
  std::string serverHost = "127.0.0.1";
  std::uint16_t serverPort = 7777;
  std::vector<std::string> presses;  // NAME@SECONDS
};

// Parses argv; returns the exit code to leave with when the program should not run (help shown
// or an error reported), nothing otherwise.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options);

// "450x800" to 450 and 800; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace mb
