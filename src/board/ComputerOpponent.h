#pragma once
// What the single-player board driver asks of the computer opponent during its turn.

#include "engine/Component.h"

namespace mb {

class ComputerOpponent : public Component {
 public:
  // Called every frame of the computer's running turn with the waiting block's type code;
  // the opponent decides once and presses on its own timers.
  virtual void UpdateTurn(int insertType) = 0;
  // The computer's strength, set by the match controller before play (normally 0 to 1).
  virtual void SetDifficultyFactor(float /*factor*/) {}
};

}  // namespace mb
