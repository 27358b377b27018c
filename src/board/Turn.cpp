// The turn as the board driver runs it: the frame step, the turn timer and its beeps, presses
// turned into a selection and a push, the win check, and handing the turn over.

#include <charconv>
#include <cmath>
#include <string>

#include "board/BoardGeometry.h"
#include "board/BoardHooks.h"
#include "board/ComputerOpponent.h"
#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "board/MatchListener.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Rounding.h"
#include "engine/UI.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"

namespace mb {

namespace {

// Runs the board frame by frame: Update holds everything back while an event plays, reacts once
// when it has ended, then steps the clock, the handover and the player's or computer's move. A
// second press or a time-out commits the push through UpdateTurn, which empties CurrentObject so
// the same block cannot be pushed twice. Pushed and dropping blocks must come to rest before
// CheckField runs, and the turn settles only when that finds no run and nobody has won. The steps
// share TurnOverTime, which is finite only while a turn's clock is running.
SlotWobble* WobbleOf(FieldObject* block) { return block ? block->gameObject().GetComponent<SlotWobble>() : nullptr; }

// Reads the leading digits of the label, so "120" gives 120; a missing label, or text that does
// not start with a number, leaves 0.
int ScoreShown(const UIText* label) {
  int score = 0;
  if (label) {
    const std::string& text = label->text;
    std::from_chars(text.data(), text.data() + text.size(), score);
  }
  return score;
}
}  // namespace

void GameHandler::Update() {
  MatchController* match = multiplayerHandler;
  // While any event plays nothing else on the board happens. Events go on while the board is
  // held (online, while a link is down), and the board still takes up what the last one left.
  if (gameEventHandler && gameEventHandler->IsPlayingEvent) {
    EventEndCheck = true;
    return;
  }
  if (!match || !match->BoardMayRun()) {
    return;
  }
  if (EventEndCheck) {
    EventEndCheck = false;
    if (HandleEndOfEvents()) {
      return;
    }
  }
  StepTurnTimer();
  StepTurnPassing();
  if (Variant == GameVariant::SinglePlayer && match->RemoteTurn) {
    StepComputerOpponent();
  } else {
    StepInput();
  }

  AnimatePush();
  if (PushRow) {
    return;
  }
  AnimateDrop();
  if (PushRow || Drop || !CheckPlayField) {
    return;
  }
  const bool run = CheckField();
  CheckPlayField = false;
  ClearObjectsMarkers();
  if (run) {
    return;
  }
  MatchListeners::Of(engine()).Notify([](MatchListener& l) { l.OnSettled(); });
  if (CheckWinCondition()) {
    return;
  }
  TurnSettled();
}

bool GameHandler::HandleEndOfEvents() {
  MatchController& match = *multiplayerHandler;
  switch (gameEventHandler ? gameEventHandler->LastEventType : -1) {
    case kEventRunCleared:
    case kEventCombo:
      CheckPlayField = !DropCheck();
      return false;
    case kEventLocalTurn:
    case kEventOpponentTurn:
      match.TurnOverTime = Time().time + match.TurnTimeInterval;
      return false;
    case kEventWon:
    case kEventLost: {
      const bool won = gameEventHandler->LastEventType == kEventWon;
      match.GameReady = false;
      match.GameDone = true;
      const float score = static_cast<float>(ScoreShown(LocalPointText));
      match.EndMatch(MatchController::MatchExperience(score, won));
      return true;
    }
    case kEventRefill:
      FieldRefilled = false;
      if (match.TurnComplete()) {
        match.PassTurn();
      } else {
        match.MyTurnDone = false;
        match.RemoteTurnDone = false;
      }
      return false;
    default:
      return false;
  }
}

void GameHandler::StepTurnTimer() {
  MatchController& match = *multiplayerHandler;
  // A non-finite deadline means no clock is running, so the label is blanked and no beep or
  // time-out can follow.
  if (!std::isfinite(match.TurnOverTime)) {
    if (match.TurnTimeText) {
      match.TurnTimeText->text.clear();
    }
    return;
  }
  const float now = Time().time;
  const float remaining = match.TurnOverTime - now;
  if (match.TurnTimeText) {
    match.TurnTimeText->text = std::to_string(RoundToInt(remaining));
  }
  // Beeps about once a second over the last three seconds, for instance at 2.99, 1.98 and 0.97
  // left; the last of these finds no more than a second remaining and schedules no further beep.
  if (remaining <= 3.0f && !TurnEndWarning) {
    TurnEndWarning = true;
    if (soundHandler) {
      soundHandler->PlayAudioClip(GameSound::Beep1, 0.025f, 1.0f);
    }
    TurnEndWarningTime = now + 1.0f;
  } else if (TurnEndWarning && now >= TurnEndWarningTime) {
    if (soundHandler) {
      soundHandler->PlayAudioClip(GameSound::Beep1, 0.025f, 1.0f);
    }
    TurnEndWarningTime = remaining > 1.0f ? now + 1.0f : kNotScheduled;
  }
  if (now >= match.TurnOverTime) {
    match.TurnOver = true;
    // Cleared at once so the time-out fires on a single frame; TurnOver already stops presses and
    // the computer later in this frame.
    match.TurnOverTime = kNotScheduled;
    if (!BlockPushDone && match.PushesAtTimeOut()) {
      // With nothing selected yet, ActiveSelection is negative and the block goes in at the
      // arrival slot.
      UpdateTurn(ActiveSelection < 0 ? kArrivalSlot : ActiveSelection, true);
    }
  }
}

void GameHandler::StepTurnPassing() {
  MatchController& match = *multiplayerHandler;
  // FieldRefilled keeps later frames from refilling again or passing the turn before the refill
  // event has been handled.
  if (!match.TurnComplete() || FieldRefilled) {
    return;
  }
  if (FieldRefillCheck()) {
    RefillField();
    FieldRefilled = true;  // the turn passes when the refill event has played
    return;
  }
  match.PassTurn();
}

void GameHandler::StepComputerOpponent() {
  MatchController& match = *multiplayerHandler;
  FieldObject* waiting = CurrentObject.get();
  // The finite deadline keeps the computer waiting until its turn announcement is over, and stops
  // it once a push has cleared the clock.
  if (sp_AITurn && waiting && !match.TurnOver && std::isfinite(match.TurnOverTime)) {
    sp_AITurn->UpdateTurn(waiting->ObjectTypeAsInt);
  }
}

// Slots run up the left side (0 to 4), across the columns (5 to 9) and down the right side (10 to
// 14). A press at x 2.2 gives slot 7 at any height; at y 3.2 the left side gives 3 and the right
// side 11. The clamps catch rounding at the edges, and a press beside the board at y 4.5 or higher
// gives -1.
int GameHandler::SlotForPress(float x, float y) {
  if (x >= -0.5f && x <= 4.5f) {
    return std::clamp(RoundToInt(x + 5.0f), 5, 9);
  }
  if (x < 0.5f && y < 4.5f) {
    return std::clamp(RoundToInt(y), 0, 4);
  }
  if (x > 4.5f && y < 4.5f) {
    return std::clamp(14 - RoundToInt(y), 10, 14);
  }
  return -1;
}

void GameHandler::StepInput() {
  MatchController& match = *multiplayerHandler;
  const float now = Time().time;
  if (!match.MyTurn || match.TurnOver || now < NextInputTime || match.PressesBlocked() ||
      !engine().Input().PrimaryPressBegan()) {
    return;
  }
  // Set before the position is looked at, so a press that misses the board also starts the
  // blocking time.
  NextInputTime = now + InputBlockSeconds;
  if (!SceneCamera) {
    return;
  }
  const Vector2 screen = engine().Input().PrimaryPressPosition();
  // The camera's distance from the plane z = 0, used as the depth at which the screen point is
  // turned into a world point.
  const float depth = std::fabs(SceneCamera->transform().Position().z);
  const Vector3 point = SceneCamera->ScreenToWorldPoint({screen.x, screen.y, depth});
  FieldObject* active = CurrentObject.get();
  if (!(point.y > -0.5f && point.x > -1.5f && point.x < 6.0f) || !active) {
    return;
  }
  if (const int slot = SlotForPress(point.x, point.y); slot >= 0) {
    ActiveSelection = slot;
    active->transform().SetPosition(InsertSlots[static_cast<std::size_t>(slot)]);
    if (SlotWobble* wobble = WobbleOf(active)) {
      wobble->ActiveSlot = slot;
    }
  }
  // A press that maps to no slot keeps the earlier selection; if there was none, -1 becomes slot
  // 0.
  ActiveSelection = std::clamp(ActiveSelection, 0, kSlotCount - 1);
  // The block has already been moved to the pressed slot, so comparing positions tells a repeated
  // press from a new choice: pressing 7 selects, pressing 7 again pushes.
  const Vector3 standing = active->transform().Position();
  if (standing == lastSlotPosition) {
    UpdateTurn(ActiveSelection, true);  // a second press on the same slot pushes
    return;
  }
  lastSlotPosition = standing;
  SelectSlot(ActiveSelection);
  match.ReportSlotSelection(ActiveSelection);
}

void GameHandler::SelectSlot(int slot) {
  FieldObject* active = CurrentObject.get();
  if (!active || !IsSlot(slot)) {
    return;
  }
  active->transform().SetPosition(InsertSlots[static_cast<std::size_t>(slot)]);
  ActiveSelection = slot;  // a time-out pushes at the shown selection, whoever made it
  MatchListeners::Of(engine()).Notify([slot](MatchListener& l) { l.OnSlotSelected(slot); });
  if (SlotWobble* wobble = WobbleOf(active)) {
    wobble->ActiveSlot = slot;
    wobble->Reset();
  }
}

// Commits the push for the current block. remoteUpdate has no effect here beyond being handed to
// OnPushCommitted.
void GameHandler::UpdateTurn(int slot, bool remoteUpdate) {
  if (!IsSlot(slot)) {
    Log().Warning(Logger::Text("UpdateTurn: slot out of range: ", slot));
    return;
  }
  FieldObject* block = CurrentObject.get();
  if (!block) {
    return;  // this turn's block has been pushed already
  }
  MatchListeners::Of(engine()).Notify([slot](MatchListener& l) { l.OnPush(slot); });
  BlockPushDone = true;
  InsertslotID = slot;
  FirstCheck = true;
  if (SlotWobble* wobble = WobbleOf(block)) {
    wobble->Reset();
    wobble->IsActive = false;
  }
  LastObject = CurrentObject;
  // Emptied before the insertion starts; from here on another call returns early, and LastObject
  // keeps hold of the block.
  CurrentObject = {};
  block->transform().SetPosition(InsertSlots[static_cast<std::size_t>(slot)]);
  // Forgets the last press, so the next block needs its own selecting press before one can push
  // it.
  lastSlotPosition = Vector3::Zero();
  InsertFruit(SlotDirection(slot), block);
  if (multiplayerHandler) {
    // Stops the clock, so no time-out can follow a push that is already made.
    multiplayerHandler->TurnOverTime = kNotScheduled;
  }
  if (soundHandler) {
    soundHandler->PlayAudioClip(GameSound::InsertBlock1, 0.075f, Random().Range(0.9f, 1.1f));
  }
  if (gameEventHandler) {
    gameEventHandler->ComboCounter = 0;
    gameEventHandler->LastAddedEventType = -1;
  }
  if (multiplayerHandler) {
    multiplayerHandler->OnPushCommitted(slot, remoteUpdate);
  }
}

// PointDelta at -1 or below means the local side won, at 1 or above that it lost; 0.4 decides
// nothing. GameReady is cleared when the end event has played, so a verdict is not given again
// after that.
bool GameHandler::CheckWinCondition() {
  if (!multiplayerHandler || !multiplayerHandler->GameReady || !conditionHandler) {
    return false;
  }
  const float delta = conditionHandler->PointDelta;
  if (delta > -1.0f && delta < 1.0f) {
    return false;
  }
  const bool localWon = delta <= -1.0f;
  conditionHandler->ShowVerdict(localWon);
  GameEvent end(localWon ? kEventWon : kEventLost, 8.0f);
  end.UseSpriteEffect = true;
  if (gameEventHandler) {
    gameEventHandler->AddEvent(std::move(end));
  }
  multiplayerHandler->CountWin(localWon);
  MatchListeners::Of(engine()).Notify([localWon](MatchListener& l) { l.OnMatchDecided(localWon); });
  return true;
}

void GameHandler::TurnSettled() {
  MatchController& match = *multiplayerHandler;
  if (match.RemoteTurn) {
    match.OnOpponentTurnSettled();
  } else if (match.MyTurn) {
    match.MyTurn = false;
    // StepTurnPassing runs earlier in Update, so it sees this flag on a later frame at the
    // earliest.
    match.MyTurnDone = true;
  }
}

void GameHandler::TogglePointTable() {
  if (PointTableObject) {
    PointTableObject->SetTrigger(PointTableActive ? "Close" : "Open");
  }
  PointTableActive = !PointTableActive;
}

}  // namespace mb
