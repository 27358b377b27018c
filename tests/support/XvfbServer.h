#pragma once
// A private X display: Xvfb on a display number it picks itself (so parallel test programs
// never collide). DISPLAY points at it while it runs, for this process and the programs it
// starts. Used by the client's tests and benchmarks.

#include <string>
#include <sys/types.h>

namespace mb::test {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server and sets DISPLAY; false with a reason when Xvfb cannot be started.
  bool Start(std::string& error);
  void Stop();
  const std::string& Display() const { return display_; }

 private:
  pid_t server_ = -1;
  std::string display_;
};

}  // namespace mb::test
