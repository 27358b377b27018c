#pragma once
// The bot's report of its matches as JSON Lines, with the events and fields of marbleton-sim's:
// turn, push, run, combo, refill, settled (the 25 codes and both players' points as this device
// sees them) and end (the winner as this device sees it).

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "board/MatchListener.h"

namespace mb {

class Engine;
class GameHandler;
class MultiplayerHandler;

class MatchReport : public MatchListener {
 public:
  MatchReport(Engine& engine, std::function<void(nlohmann::json)> emit);
  ~MatchReport() override;
  MatchReport(const MatchReport&) = delete;
  MatchReport& operator=(const MatchReport&) = delete;

  // The running scene's match; a rematch brings a fresh one.
  void Watch(GameHandler& board, MultiplayerHandler& match, int matchIndex);
  // The decided match's end line.
  void EndMatch();
  std::optional<bool> Decided() const { return decided_; }

  void OnTurnStarted(bool local, int blockType, float multiplier) override;
  void OnPush(int slot) override;
  void OnRun(const GameEvent& run, bool local) override;
  void OnCombo(int count) override;
  void OnRefill(const std::array<int, 5>& fill, const std::vector<int>& types) override;
  void OnSettled() override;
  void OnMatchDecided(bool localWon) override { decided_ = localWon; }

 private:
  void Line(nlohmann::json fields);

  Engine& engine_;
  std::function<void(nlohmann::json)> emit_;
  GameHandler* board_ = nullptr;
  MultiplayerHandler* match_ = nullptr;
  int matchIndex_ = 0;
  int turns_ = 0;
  float startTime_ = 0.0f;
  std::optional<bool> decided_;
};

}  // namespace mb
