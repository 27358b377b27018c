// The test server's log is searched for each sanitizer's report header, as the sanitizers
// write them, so a report from the server child fails the test that started it.

#include <gtest/gtest.h>

#include "TestServer.h"

namespace mb {
namespace testing {
namespace {

struct LogCase {
  const char* Name;
  const char* Log;
  const char* Expected;  // the line the failure quotes; empty for a clean log
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.Name; }

class SanitizerLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(SanitizerLog, FindsTheReportLine) { EXPECT_EQ(SanitizerReport(GetParam().Log), GetParam().Expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizerLog,
    ::testing::Values(
        LogCase{"CleanLog", "ts=1 level=info event=listening\nts=2 level=info event=stopped\n", ""},
        LogCase{"AddressSanitizer", "ts=1 level=info event=listening\n==42==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n#0 0x2 in f\n",
                "==42==ERROR: AddressSanitizer: heap-use-after-free on address 0x1"},
        LogCase{"LeakSanitizer", "==7==ERROR: LeakSanitizer: detected memory leaks\n", "==7==ERROR: LeakSanitizer: detected memory leaks"},
        LogCase{"UndefinedBehavior", "a\nserver/RoomServer.cpp:10:5: runtime error: signed integer overflow\nb\n",
                "server/RoomServer.cpp:10:5: runtime error: signed integer overflow"},
        LogCase{"ThreadSanitizer", "WARNING: ThreadSanitizer: data race (pid=9)\n", "WARNING: ThreadSanitizer: data race (pid=9)"}),
    [](const ::testing::TestParamInfo<LogCase>& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace testing
}  // namespace mb
