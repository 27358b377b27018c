#pragma once
// A private X display for one test program: Xvfb on a display number it picks itself (so
// parallel test programs never collide), started before the first test and stopped after the
// last. DISPLAY points at it meanwhile, for this process and the programs it starts.

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>

namespace mb::test {

class XvfbDisplay : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  static const std::string& Name();  // ":N", empty until started

 private:
  pid_t server_ = -1;
};

}  // namespace mb::test
