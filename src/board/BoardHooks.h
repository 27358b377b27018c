#pragma once
// What the board driver asks of the parts above it, declared here so that the board never
// includes them: the active block's wobble and the win condition. The match controller's part
// is in MatchController.h, the computer opponent's in ComputerOpponent.h.

#include "engine/Component.h"

namespace mb {

// The sway of the active block while its player chooses a slot.
class SlotWobble : public Component {
 public:
  // Puts the block back to rest and restarts the sway.
  virtual void Reset() = 0;

  bool IsActive = false;
  int ActiveSlot = 7;  // the slot the block stands on, which sets the sway's axes
};

// The lead that decides the match, and the characters that show the verdict.
class WinCondition : public Component {
 public:
  // The winner's character cheers, the loser's sulks.
  virtual void ShowVerdict(bool localWon) = 0;

  // -1 when the local player leads by the winning margin, +1 when the opponent does.
  float PointDelta = 0.0f;
};

}  // namespace mb
