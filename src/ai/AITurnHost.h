#pragma once
// Everything the computer opponent's turn needs from the scene, so that the scene component is a
// thin adapter and tests can stand in for the whole match.

#include "ai/AIFieldSimulator.h"

namespace mb {

class RandomSource;

class IAITurnHost : public IAIFieldSource {
 public:
  // Game time of the current frame, seconds.
  virtual float GameTime() const = 0;
  virtual RandomSource& Randomness() = 0;
  // Type code of the block the other side receives next (front of the preview queue).
  virtual int PreviewFrontType() const = 0;
  // The match stands in for an online one against an invented opponent; changes timing only.
  virtual bool IsDummyClient() const = 0;
  // Moves the waiting block to a slot, showing the choice.
  virtual void UpdateSlotSelection(int slot) = 0;
  // Pushes the waiting block in at a slot, as a confirmed press would (the board driver's
  // UpdateTurn(slot, false)).
  virtual void PushAt(int slot) = 0;
  // True while this side's turn timer runs. It stops with any push of the waiting block, also
  // the one the board driver makes itself when the time runs out.
  virtual bool TurnTimerRunning() const = 0;
};

}  // namespace mb
