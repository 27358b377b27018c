#pragma once
// Watches the two devices of each pair in one process: every settled board must be the same on
// both, and the time from a push on the active device to the same push on the other is taken
// on the one clock both share.

#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace mb {

class PairWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // One report line of a device of pair (host or joiner), as it is emitted.
  void See(int pair, bool host, const nlohmann::json& line, Clock::time_point now);

  int Disagreements() const { return disagreements_; }
  int ComparedBoards() const { return compared_; }
  // Push-to-replay times in milliseconds: samples, median, 99th percentile, maximum.
  nlohmann::json LatencySummary() const { return Percentiles(latenciesMs_); }
  // Sessions taken back after a cut link, from the first attempt at a new link to Resumed.
  nlohmann::json ResumeSummary() const { return Percentiles(resumesMs_); }

 private:
  using Key = std::pair<int, int>;  // match, turn
  struct Pair {
    std::map<Key, Clock::time_point> firstPush;
    std::map<Key, nlohmann::json> firstBoard;  // the board of the side that settled first
    std::map<Key, bool> firstBoardFromHost;
  };
  std::map<int, Pair> pairs_;
  static nlohmann::json Percentiles(std::vector<double> samples);
  std::vector<double> latenciesMs_;
  std::vector<double> resumesMs_;
  int disagreements_ = 0;
  int compared_ = 0;
};

}  // namespace mb
