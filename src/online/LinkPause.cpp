/*
 * Stretches match time over an outage: the first of the two links to drop stamps the start, and
 * the turn's deadline moves on by the whole gap once both flags are clear.
 */
#include "online/LinkPause.h"

#include <algorithm>
#include <cmath>

#include "engine/Rounding.h"

namespace mb {

void LinkPause::Begin(float now) {
  if (!Paused()) since_ = now;
}

void LinkPause::EndIfBothBack(float now, float& turnOverTime) {
  if (Paused() || !std::isfinite(since_)) return;
  // A pause from 100 to 112 moves a deadline of 130 to 142; a deadline that is not finite stays as
  // it is.
  if (std::isfinite(turnOverTime)) turnOverTime += now - since_;
  since_ = kNotScheduled;
}

void LinkPause::OpponentAway(float now, float graceSeconds) {
  Begin(now);
  opponentAway_ = true;
  opponentUntil_ = now + graceSeconds;
}

void LinkPause::OpponentBack(float now, float& turnOverTime) {
  opponentAway_ = false;
  opponentUntil_ = kNotScheduled;
  EndIfBothBack(now, turnOverTime);
}

void LinkPause::LinkDown(float now) {
  Begin(now);
  linkDown_ = true;
}

void LinkPause::LinkUp(float now, float& turnOverTime) {
  linkDown_ = false;
  EndIfBothBack(now, turnOverTime);
}

std::string LinkPause::Notice(float now) const {
  if (linkDown_) return "Connection lost. Reconnecting\xE2\x80\xA6";
  if (!opponentAway_) return {};
  // Rounded up, so 0.2 s left still reads 1, and held at 0 once the grace is over.
  const int left = std::max(0, RoundToInt(std::ceil(opponentUntil_ - now)));
  return "Opponent reconnecting\xE2\x80\xA6 " + std::to_string(left);
}

}  // namespace mb
