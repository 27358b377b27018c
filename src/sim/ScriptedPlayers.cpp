/*
 * Replays a fixed list of moves for one side of a match. Update notices when a new block becomes
 * the side's running turn, takes the next slot and timing from the list, then counts frames from
 * there to select and push. The local side acts through screen presses, the other by calling the
 * match and the board directly.
 */
#include "sim/ScriptedPlayers.h"

#include <cmath>

#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "match/SP_SingleplayerHandler.h"

namespace mb {

void ScriptedSide::Start() {
  if (GameObject* handler = engine().World().FindWithTag("SP_GameHandler")) {
    board = board ? board : handler->GetComponent<SP_GameHandler>();
    match = match ? match : handler->GetComponent<SP_SingleplayerHandler>();
  }
}

bool ScriptedSide::MyTurnRunning() const {
  return (local_ ? match->MyTurn : match->RemoteTurn) && std::isfinite(match->TurnOverTime) && !match->TurnOver;
}

void ScriptedSide::Update() {
  if (!board || !match) {
    return;
  }
  FieldObject* active = board->CurrentObject.get();
  const std::uint64_t frame = Time().frameCount;
  if (active && MyTurnRunning() && !(turnBlock_ == active)) {
    turnBlock_ = active;
    timerStartFrame_ = frame;
    // Past the end of the list the slot is -1 and the side does nothing that turn; a slot without
    // listed timing uses the default.
    slot_ = moves_.next < moves_.slots.size() ? moves_.slots[moves_.next] : -1;
    timing_ = moves_.next < moves_.timing.size() ? moves_.timing[moves_.next] : kDefaultScriptTiming;
    ++moves_.next;
  }
  if (!active || !(turnBlock_ == active) || slot_ < 0 || !MyTurnRunning()) {
    return;
  }
  // A press takes effect on the frame after it is made, so the local side presses one early.
  const std::uint64_t lead = local_ ? 1 : 0;
  // With offset 30 and a timer start at frame 100, the local side presses at 129 and the other
  // side acts at 130; -1 never comes due.
  const auto due = [&](int offset) { return offset >= 0 && frame + lead == timerStartFrame_ + static_cast<std::uint64_t>(offset); };
  if (due(timing_[0])) {
    Select(slot_);
  }
  if (due(timing_[1])) {
    PushIn(slot_);
  }
}

void ScriptedSide::Select(int slot) {
  if (!local_) {
    match->UpdateSlotSelection(slot);
    return;
  }
  if (Press && board->SceneCamera) {
    const Vector3 screen = board->SceneCamera->WorldToScreenPoint(board->InsertSlots[static_cast<std::size_t>(slot)]);
    Press({screen.x, screen.y});
  }
}

void ScriptedSide::PushIn(int slot) {
  if (local_) {
    Select(slot);  // a second press on the selected slot pushes
    return;
  }
  board->UpdateTurn(slot, false);
}

}  // namespace mb
