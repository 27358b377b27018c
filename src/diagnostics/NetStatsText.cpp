/*
 * Turns a snapshot of traffic counters into the text blocks the traffic window shows, and joins
 * those blocks into one text for the log.
 */
#include "diagnostics/NetStatsText.h"

#include <cstdio>

namespace mb {
namespace {

// Numbers are padded to four places, so the columns line up until a count passes 9999.
std::string CountLine(long long out, long long in, long long sum) {
  char text[96];
  std::snprintf(text, sizeof text, "Out %4lld | In %4lld | Sum %4lld", out, in, sum);
  return text;
}

std::string HealthText(const TrafficStats& s) {
  char text[320];
  std::snprintf(text, sizeof text,
                "ping: %d[+/-%d]ms resent:%lld \n\nmax ms between\nsend: %4d \ndispatch: %4d \n\n"
                "longest dispatch for: \nev(%d):%3dms \nop(%d):%3dms",
                s.RoundTripTimeMs, s.RoundTripTimeVarianceMs, static_cast<long long>(s.ResentReliableCommands),
                s.LongestDeltaBetweenSendingMs, s.LongestDeltaBetweenDispatchingMs,
                static_cast<int>(s.LongestEventCallbackCode), s.LongestEventCallbackMs,
                static_cast<int>(s.LongestOpResponseCallbackCode), s.LongestOpResponseCallbackMs);
  return text;
}

}  // namespace

NetStatsTexts FormatNetStats(const TrafficStats& stats) {
  NetStatsTexts t;
  t.LineA = CountLine(stats.MessagesOut, stats.MessagesIn, stats.MessagesTotal);
  // At least one second, so the averages never divide by zero: 500 ms counts as 1, as does 1999
  // ms.
  const long long seconds = stats.ElapsedMs / 1000 > 0 ? stats.ElapsedMs / 1000 : 1;
  t.LineB = std::to_string(seconds) + "sec average:";
  // Whole-number division drops the fraction: 25 messages in 10 seconds show as 2.
  t.LineC = CountLine(stats.MessagesOut / seconds, stats.MessagesIn / seconds, stats.MessagesTotal / seconds);
  t.Incoming = "Incoming: \n" + stats.IncomingSummary;
  t.Outgoing = "Outgoing: \n" + stats.OutgoingSummary;
  t.Health = HealthText(stats);
  return t;
}

// A hidden section leaves its line empty but keeps its line break, so the sections keep their
// order and separators.
std::string NetStatsLogText(const NetStatsTexts& texts, bool trafficShown, bool healthShown) {
  return texts.LineA + "\n" + texts.LineB + "\n" + texts.LineC + "\n" + (trafficShown ? texts.Incoming : "") + "\n" +
         (trafficShown ? texts.Outgoing : "") + "\n" + (healthShown ? texts.Health : "");
}

}  // namespace mb
