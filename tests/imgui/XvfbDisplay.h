#pragma once
// A private X server for tests that open real windows: Xvfb on a display number it picks
// itself, so the tests run the same on a desktop, over ssh and on a machine with no display.

#include <string>
#include <sys/types.h>

namespace mb::test {

class XvfbDisplay {
 public:
  // Starts Xvfb and points DISPLAY at it; Running() tells whether that worked, Error() why not.
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool Running() const { return pid_ > 0 && !name_.empty(); }
  const std::string& Name() const { return name_; }
  const std::string& Error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string name_;  // ":N"
  std::string error_;
};

}  // namespace mb::test
