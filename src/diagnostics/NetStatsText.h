#pragma once
// The traffic window's lines, formatted from one snapshot of the client's statistics: the three
// count lines, the two traffic summaries, the health text, and what "To Log" writes.

#include <string>

#include "net/TrafficStats.h"

namespace mb {

struct NetStatsTexts {
  std::string LineA;     // totals: "Out    3 | In    5 | Sum    8"
  std::string LineB;     // "12sec average:"
  std::string LineC;     // the totals per second of that span
  std::string Incoming;  // "Incoming: \n" and the client's summary
  std::string Outgoing;  // "Outgoing: \n" and the client's summary
  std::string Health;    // ping, resends, the longest gaps and callbacks with their codes
};

NetStatsTexts FormatNetStats(const TrafficStats& stats);

// The six lines "To Log" writes; a hidden section's text is left empty.
std::string NetStatsLogText(const NetStatsTexts& texts, bool trafficShown, bool healthShown);

}  // namespace mb
