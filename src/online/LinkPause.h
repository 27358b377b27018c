#pragma once
// While either player's link is down the online match waits: no clock runs, no block moves,
// and when both are back every scheduled moment of the turn lies as far ahead as it did. A
// player whose link is down cannot lose on time, and neither can the one who waits.

#include <string>

#include "engine/Time.h"

namespace mb {

class LinkPause {
 public:
  // The opponent's link dropped; the room holds its place for graceSeconds.
  void OpponentAway(float now, float graceSeconds);
  void OpponentBack(float now, float& turnOverTime);
  // Our own link dropped, and came back.
  void LinkDown(float now);
  void LinkUp(float now, float& turnOverTime);

  bool Paused() const { return opponentAway_ || linkDown_; }
  // What the board shows while paused ("Opponent reconnecting… 27"), or nothing.
  std::string Notice(float now) const;

 private:
  void Begin(float now);
  void EndIfBothBack(float now, float& turnOverTime);

  bool opponentAway_ = false;
  bool linkDown_ = false;
  float since_ = kNotScheduled;
  float opponentUntil_ = kNotScheduled;
};

}  // namespace mb
