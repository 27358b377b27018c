#pragma once
// Watching a match from outside the rules: the simulator's event log, replays and diagnostics
// listen here. The game calls these at the moments named; a listener must not change the match.

#include <array>
#include <vector>

namespace mb {

class Engine;
class GameEvent;

class MatchListener {
 public:
  virtual ~MatchListener() = default;
  // The starting board and the first coming blocks are in place.
  virtual void OnMatchSetUp() {}
  virtual void OnTurnStarted(bool /*local*/, int /*blockType*/, float /*multiplier*/) {}
  virtual void OnSlotSelected(int /*slot*/) {}
  virtual void OnPush(int /*slot*/) {}
  // A run handed to the event queue during the turn of local (true) or the opponent.
  virtual void OnRun(const GameEvent& /*run*/, bool /*local*/) {}
  virtual void OnCombo(int /*count*/) {}
  virtual void OnRefill(const std::array<int, 5>& /*fillRows*/, const std::vector<int>& /*types*/) {}
  // The board has come to rest after the turn's last run, before any refill.
  virtual void OnSettled() {}
  virtual void OnMatchDecided(bool /*localWon*/) {}
};

// The listeners of an engine's match.
class MatchListeners {
 public:
  static MatchListeners& Of(Engine& engine);

  void Add(MatchListener& listener) { listeners_.push_back(&listener); }
  void Remove(MatchListener& listener);

  template <class Call>
  void Notify(Call&& call) {
    for (MatchListener* l : listeners_) {
      call(*l);
    }
  }

 private:
  std::vector<MatchListener*> listeners_;
};

}  // namespace mb
