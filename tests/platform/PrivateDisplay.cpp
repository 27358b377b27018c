// Every test of this program runs on a private Xvfb display, started before the first test.

#include <gtest/gtest.h>

#include "support/XvfbServer.h"

namespace mb::test {
namespace {

class PrivateDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.Start(error)) << error;
  }
  void TearDown() override { server_.Stop(); }

 private:
  XvfbServer server_;
};

// Registered before main runs; gtest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const kDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

}  // namespace
}  // namespace mb::test
