#pragma once
// The window a client test opens: software drawing on fixed steps, without waiting for vsync,
// so a scripted run is repeatable and as fast as the machine allows.

#include "platform/sdl/SdlApp.h"

namespace mb::test {

inline SdlAppOptions TestWindowOptions(int width, int height) {
  SdlAppOptions options;
  options.windowWidth = width;
  options.windowHeight = height;
  options.fixedStep = true;
  options.vsync = false;
  options.softwareRenderer = true;
  return options;
}

}  // namespace mb::test
