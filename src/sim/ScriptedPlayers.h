#pragma once
// Players that replay fixed slots: the local side through ordinary presses (select, then
// confirm), the computer's side through the calls the computer opponent makes. Each acts at
// frames counted from the start of its turn timer.

#include <array>
#include <functional>
#include <vector>

#include "board/ComputerOpponent.h"
#include "board/FieldObject.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace mb {

class SP_GameHandler;
class SP_SingleplayerHandler;

// One side's scripted moves: the slot of each of its turns and when to act.
struct ScriptedMoves {
  std::vector<int> slots;
  std::vector<std::array<int, 2>> timing;  // [select, push] frames after the timer start; -1: none
  std::size_t next = 0;
};

// Default timing of a scripted turn without recorded frames: show after half a second, push
// after a second.
inline constexpr std::array<int, 2> kDefaultScriptTiming{30, 60};

class ScriptedSide : public Component {
 public:
  ScriptedSide(bool local, ScriptedMoves moves) : local_(local), moves_(std::move(moves)) {}

  void Start() override;
  void Update() override;

  SP_GameHandler* board = nullptr;
  SP_SingleplayerHandler* match = nullptr;
  std::function<void(Vector2 screen)> Press;  // the local side's press path

 private:
  bool MyTurnRunning() const;
  void Select(int slot);
  void PushIn(int slot);

  bool local_;
  ScriptedMoves moves_;
  ObjRef<FieldObject> turnBlock_;
  std::uint64_t timerStartFrame_ = 0;
  int slot_ = -1;
  std::array<int, 2> timing_{};
};

// Stands in for the computer opponent on the board driver; the scripted side does the moving.
class ScriptedOpponent : public ComputerOpponent {
 public:
  void UpdateTurn(int /*insertType*/) override {}
};

}  // namespace mb
