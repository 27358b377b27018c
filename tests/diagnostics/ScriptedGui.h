#pragma once
// A GUI layer for headless tests: it draws nothing, remembers what it was asked to draw and
// hands back the clicks a test queued, one pass at a time.

#include <deque>
#include <string>

#include "diagnostics/DiagnosticsGui.h"
#include "diagnostics/NetStatsText.h"

namespace mb::test {

class ScriptedGui : public IDiagnosticsGui {
 public:
  Vector2 ScreenSize() const override { return screen; }
  ConsoleClicks DrawConsole(CorvaneDebugConsole& /*console*/) override {
    ++consolePasses;
    return Next(consoleClicks);
  }
  NetStatsClicks DrawNetStats(NetStatsWindow& /*window*/, const NetStatsTexts& texts) override {
    ++netStatsPasses;
    lastTexts = texts;
    return Next(netStatsClicks);
  }

  Vector2 screen{540.0f, 960.0f};
  std::deque<ConsoleClicks> consoleClicks;
  std::deque<NetStatsClicks> netStatsClicks;
  int consolePasses = 0;
  int netStatsPasses = 0;
  NetStatsTexts lastTexts;

 private:
  template <class T>
  static T Next(std::deque<T>& queue) {
    if (queue.empty()) return T{};
    T next = queue.front();
    queue.pop_front();
    return next;
  }
};

}  // namespace mb::test
