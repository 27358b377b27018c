// The traffic window's lines from known statistics: counts right-aligned in four places, the
// averages over whole seconds (the totals themselves during the first second), the health text
// with its codes, and what "To Log" writes for each combination of shown sections.

#include <gtest/gtest.h>

#include "CaseName.h"
#include "diagnostics/NetStatsText.h"

namespace mb {
namespace {

// Hand-filled TrafficStats go through FormatNetStats, and the resulting strings are compared
// whole, so a changed space or line break fails a test. The count lines run as one parameterized
// test over a table of cases, while the other tests share the fixed figures of Health().
// NetStatsLogText works on texts that are already formatted, so its expectations are joined from
// those same strings instead of being spelled out again.
struct LinesCase {
  const char* name;
  std::int32_t out, in;
  std::int64_t elapsedMs;
  const char* lineA;
  const char* lineB;
  const char* lineC;
};

// CTest lists a case by this, not by its bytes.
void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class CountLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CountLines, TotalsAndAveragesPerWholeSecond) {
  const LinesCase& c = GetParam();
  TrafficStats s;
  s.MessagesOut = c.out;
  s.MessagesIn = c.in;
  s.MessagesTotal = c.out + c.in;
  s.ElapsedMs = c.elapsedMs;
  const NetStatsTexts t = FormatNetStats(s);
  EXPECT_EQ(t.LineA, c.lineA);
  EXPECT_EQ(t.LineB, c.lineB);
  EXPECT_EQ(t.LineC, c.lineC);
}

// Averages divide by completed seconds and drop the remainder: 2999 ms counts as 2 s, so 25 out
// becomes 12. The averaged sum comes from the total, not from the two averages beside it: 123463 /
// 10 gives 12346, although 12345 + 0 is one less.
INSTANTIATE_TEST_SUITE_P(
    NetStats, CountLines,
    ::testing::Values(
        LinesCase{"Nothing", 0, 0, 0, "Out    0 | In    0 | Sum    0", "1sec average:", "Out    0 | In    0 | Sum    0"},
        LinesCase{"FirstSecondAveragesAreTheTotals", 7, 12, 999, "Out    7 | In   12 | Sum   19", "1sec average:",
                  "Out    7 | In   12 | Sum   19"},
        LinesCase{"WholeSecondsOnly", 25, 50, 2999, "Out   25 | In   50 | Sum   75", "2sec average:",
                  "Out   12 | In   25 | Sum   37"},
        LinesCase{"WideCountsPushTheColumns", 123456, 7, 10000, "Out 123456 | In    7 | Sum 123463", "10sec average:",
                  "Out 12345 | In    0 | Sum 12346"}),
    test::CaseName());

// No two figures are equal, so a value printed in the wrong place changes the text. The message
// counts keep their defaults.
TrafficStats Health() {
  TrafficStats s;
  s.IncomingSummary = "in-summary";
  s.OutgoingSummary = "out-summary";
  s.LongestDeltaBetweenSendingMs = 33;
  s.LongestDeltaBetweenDispatchingMs = 1200;
  s.LongestEventCallbackMs = 4;
  s.LongestEventCallbackCode = 21;
  s.LongestOpResponseCallbackMs = 17;
  s.LongestOpResponseCallbackCode = 130;
  s.RoundTripTimeMs = 48;
  s.RoundTripTimeVarianceMs = 5;
  s.ResentReliableCommands = 3;
  return s;
}

TEST(NetStatsText, HealthNamesEveryFigureWithItsCode) {
  EXPECT_EQ(FormatNetStats(Health()).Health,
            "ping: 48[+/-5]ms resent:3 \n\nmax ms between\nsend:   33 \ndispatch: 1200 \n\n"
            "longest dispatch for: \nev(21):  4ms \nop(130): 17ms");
}

TEST(NetStatsText, TrafficLabelsLeadTheClientsSummaries) {
  const NetStatsTexts t = FormatNetStats(Health());
  EXPECT_EQ(t.Incoming, "Incoming: \nin-summary");
  EXPECT_EQ(t.Outgoing, "Outgoing: \nout-summary");
}

// The first flag shows traffic, the second health. Hidden traffic still leaves its two line ends,
// while hidden health adds nothing.
TEST(NetStatsText, ToLogLeavesHiddenSectionsEmpty) {
  const NetStatsTexts t = FormatNetStats(Health());
  const std::string abc = t.LineA + "\n" + t.LineB + "\n" + t.LineC + "\n";
  EXPECT_EQ(NetStatsLogText(t, false, false), abc + "\n\n");
  EXPECT_EQ(NetStatsLogText(t, true, false), abc + t.Incoming + "\n" + t.Outgoing + "\n");
  EXPECT_EQ(NetStatsLogText(t, false, true), abc + "\n\n" + t.Health);
  EXPECT_EQ(NetStatsLogText(t, true, true), abc + t.Incoming + "\n" + t.Outgoing + "\n" + t.Health);
}

}  // namespace
}  // namespace mb
