/*
 * Pairs up the report lines of two devices by match and turn, holding the first side's push time
 * or board until the second side's arrives, then measuring or comparing and dropping the entry.
 */
#include "PairWatch.h"

#include <algorithm>
#include <cmath>

namespace mb {

void PairWatch::See(int pair, bool host, const nlohmann::json& line, Clock::time_point now) {
  const std::string& event = line["event"].get_ref<const std::string&>();
  if (event == "resumed") resumesMs_.push_back(line["ms"].get<double>());
  // Only these two kinds are sure to need a match and a turn below; a "code" line has neither.
  if (event != "push" && event != "settled") return;
  Pair& p = pairs_[pair];
  const Key key{line["match"].get<int>(), line["turn"].get<int>()};
  if (event == "push") {
    auto [it, first] = p.firstPush.emplace(key, now);
    if (!first) {
      latenciesMs_.push_back(std::chrono::duration<double, std::milli>(now - it->second).count());
      p.firstPush.erase(it);
    }
    return;
  }
  auto found = p.firstBoard.find(key);
  // A second board from the same side replaces the first instead of being compared with itself.
  if (found == p.firstBoard.end() || p.firstBoardFromHost[key] == host) {
    p.firstBoard[key] = line["board"];
    p.firstBoardFromHost[key] = host;
    return;
  }
  ++compared_;
  if (found->second != line["board"]) ++disagreements_;
  p.firstBoard.erase(found);
  p.firstBoardFromHost.erase(key);
}

nlohmann::json PairWatch::Percentiles(std::vector<double> sorted) {
  if (sorted.empty()) return {{"samples", 0}};
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) {
    // Nearest rank: with 3 samples p50 gives ceil(1.5) - 1 = 1, the middle one, and p99 gives
    // ceil(2.97) - 1 = 2, the largest.
    const auto index = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
  };
  auto ms = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  return {{"samples", sorted.size()}, {"p50", ms(at(0.5))}, {"p99", ms(at(0.99))}, {"max", ms(sorted.back())}};
}

}  // namespace mb
