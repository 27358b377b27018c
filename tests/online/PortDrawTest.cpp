// Servers started side by side by tests running in parallel must not draw the same port: the
// draw is free again until its server binds, and servers share their port among their threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "FreePort.h"

namespace mb {
namespace {

TEST(PortDraw, ASecondDrawWaitsUntilTheFirstIsDone) {
  std::optional<PortDrawLock> first(std::in_place);
  std::atomic<bool> secondDrew = false;
  std::thread second([&] {
    const PortDrawLock lock;  // its own open of the lock file, as another process's would be
    secondDrew = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(secondDrew) << "the second draw went ahead while the first held the lock";
  first.reset();
  second.join();
  EXPECT_TRUE(secondDrew);
}

}  // namespace
}  // namespace mb
