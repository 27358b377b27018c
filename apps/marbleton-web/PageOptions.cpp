/*
 * Splits the query string at '&', decodes each key and value, and stores the values that pass
 * their checks. Splitting comes before decoding, so an escaped '&' or '=' stays part of its value.
 * When seed is repeated the last accepted value wins, while press collects every one.
 */
#include "PageOptions.h"

#include <cstdlib>
#include <type_traits>

#include "common/SceneCatalogue.h"

namespace mb {
namespace {

// %XX and '+' as the address bar writes them.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// True only when text is not empty and the number reaches its end, so "7x" fails. value is written
// even on failure, so callers parse into a local and copy it after the check.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  char* end = nullptr;
  if constexpr (std::is_floating_point_v<T>) {
    value = static_cast<T>(std::strtod(text.c_str(), &end));
  } else {
    value = static_cast<T>(std::strtoull(text.c_str(), &end, 10));
  }
  return !text.empty() && end && *end == '\0';
}

// Splits off the path first, then the port: "box:8080/ws" gives host "box", port 8080 and path
// "/ws". Without a slash serverPath keeps its default.
void ParseServer(const std::string& text, PageOptions& options) {
  const std::size_t slash = text.find('/');
  const std::string hostPort = text.substr(0, slash);
  if (slash != std::string::npos) {
    options.serverPath = text.substr(slash);
  }
  const std::size_t colon = hostPort.rfind(':');
  unsigned port = 0;
  if (colon != std::string::npos && ParseNumber(hostPort.substr(colon + 1), port) && port > 0 && port < 65536) {
    options.serverHost = hostPort.substr(0, colon);
    options.serverPort = static_cast<std::uint16_t>(port);
  } else {
    options.serverHost = hostPort;
  }
}

void Apply(const std::string& key, const std::string& value, PageOptions& options) {
  if (key == "scene") {
    int scene = 0;
    if (ParseNumber(value, scene) && scene >= 0 && scene < kSceneCount) options.scene = scene;
  } else if (key == "autopilot") {
    float strength = 0.0f;
    if (ParseNumber(value, strength) && strength >= 0.0f && strength <= 1.0f) options.autopilot = strength;
  } else if (key == "seed") {
    std::uint64_t seed = 0;
    if (ParseNumber(value, seed)) options.seed = seed;
  } else if (key == "server") {
    ParseServer(value, options);
  } else if (key == "press") {
    options.presses.push_back(value);
  } else if (key == "fast") {
    int steps = 0;
    if (ParseNumber(value, steps) && steps >= 1 && steps <= 16) options.stepsPerFrame = steps;
  } else if (key == "mute") {
    options.mute = value != "0";
  }
}

}  // namespace

PageOptions ParsePageOptions(const std::string& query) {
  PageOptions options;
  std::size_t at = !query.empty() && query.front() == '?' ? 1 : 0;
  while (at < query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    // A key without '=' gets the value "1", so a bare "mute" mutes.
    Apply(Unescape(pair.substr(0, eq)), eq == std::string::npos ? "1" : Unescape(pair.substr(eq + 1)), options);
    at = end + 1;
  }
  // Runs after the loop so that the order of the keys does not matter. A strength of 0 counts as
  // well, since the test is for presence.
  if (options.autopilot && !options.scene) {
    options.scene = kSinglePlayerScene;
  }
  return options;
}

}  // namespace mb
