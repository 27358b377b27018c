// Names chosen by clients end up in the server's log; they must not be able to forge lines.

#include <gtest/gtest.h>

#include "ServerLog.h"

namespace mb {
namespace {

TEST(ServerLog, ClientTextCannotBreakTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"Anna", "Anna"},
      {"two words", "\"two words\""},
      {"evil\nts=0 level=error event=forged", "\"evil\\x0ats=0 level=error event=forged\""},
      {"quote\"back\\slash", "\"quote\\\"back\\\\slash\""},
      {"", "\"\""},
      {"k=v", "\"k=v\""},
  };
  for (auto [raw, logged] : cases) {
    EXPECT_EQ(LogValue(raw), logged) << raw;
  }
}

}  // namespace
}  // namespace mb
