#pragma once
// What the page's address asks of the game: ?scene=4&autopilot=0.5&seed=7&server=host:port
// &press=NAME@SECONDS (repeatable)
// &fast=N (N fixed 1/60 s steps per animation frame, for tests that wait on whole matches). Unknown keys are ignored; a bad value leaves its default.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/WebSocketCarriage.h"

namespace mb {

struct PageOptions {
  std::optional<int> scene;  // unset: the start-up scene; with an autopilot, the single-player match
  std::optional<float> autopilot;
  std::optional<std::uint64_t> seed;
  std::string serverHost;  // empty: the host the page came from
  std::uint16_t serverPort = 0;  // 0: the page's own port
  std::string serverPath{kWebSocketPath};  // where the room server takes WebSockets
  std::vector<std::string> presses;
  bool mute = false;
  int stepsPerFrame = 1;
};

// query is location.search, with or without its leading '?'.
PageOptions ParsePageOptions(const std::string& query);

}  // namespace mb
