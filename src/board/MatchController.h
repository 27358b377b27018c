#pragma once
// The part of a match controller the board driver talks to: the turn flags it reads and
// writes, the point multiplier, and the steps the online and single-player matches take
// differently once the board has decided something. The online and single-player controllers
// derive from it and override those steps; the defaults are the single-player behaviour.

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Rounding.h"
#include "engine/Time.h"
#include "engine/Scene.h"

namespace mb {

class GameObject;
class UIText;

class MatchController : public Component {
 public:
  bool GameReady = false;
  bool GameDone = false;
  bool MyTurn = false;
  bool MyTurnDone = false;
  bool RemoteTurn = false;      // single player: the computer opponent's turn (AiTurn)
  bool RemoteTurnDone = false;  // single player: AiTurnDone
  bool TurnOver = false;
  float TurnOverTime = kNotScheduled;
  float TurnTimeInterval = 10.0f;
  float PointMultiplyer = 1.0f;
  float ActivePointMultiplyer = 1.0f;
  UIText* TurnTimeText = nullptr;
  // Points credited to each side (the point component adds to them); single player: the
  // opponent's are AiPlayerPoints.
  int LocalPlayerPoints = 0;
  int RemotePlayerPoints = 0;
  // The players' point labels and the panels that shake while a label counts up.
  UIText* LocalPlayerScore = nullptr;
  UIText* RemotePlayerScore = nullptr;  // single player: AiPlayerScore
  GameObject* LocalPlayerUI = nullptr;
  GameObject* RemotePlayerUI = nullptr;  // single player: AiPlayerUI
  Prefab FieldCubeTemplate;  // the board block template of this scene

  // The board steps only while this holds (online also needs the room connection).
  virtual bool BoardMayRun() const { return GameReady; }
  // Presses are held back (online: while the quick-chat dialog is open).
  virtual bool PressesBlocked() const { return false; }
  // Whether this device pushes the waiting block in when the turn time runs out.
  virtual bool PushesAtTimeOut() const { return MyTurn || RemoteTurn; }
  // A press of this device selected a slot without pushing; online the opponent is told.
  virtual void ReportSlotSelection(int /*slot*/) {}
  // A push was committed at slot; online a local push (remoteUpdate) is sent to the opponent.
  virtual void OnPushCommitted(int /*slot*/, bool /*remoteUpdate*/) {}
  // The opponent's push has settled on this board.
  virtual void OnOpponentTurnSettled() {
    RemoteTurn = false;
    RemoteTurnDone = true;
  }
  // The ending turn may be handed over.
  virtual bool TurnComplete() const { return MyTurnDone || RemoteTurnDone; }
  // Clears both done flags and gives the turn to the other side.
  virtual void PassTurn() {
    MyTurnDone = false;
    RemoteTurnDone = false;
  }
  // The board has drawn a refill; online it is sent to the other device.
  virtual void OnRefillDrawn(const std::array<int, 5>& /*fillRows*/, const std::vector<int>& /*types*/) {}
  // Adds one to the win tally of the local player or of the opponent.
  virtual void CountWin(bool /*localWon*/) {}
  // The decided match's events have played: the rematch panel opens and the local player is
  // awarded the experience.
  virtual void EndMatch(int /*experience*/) {}

  // The experience a decided match pays: a tenth of the local score, half of that for a loss.
  static int MatchExperience(float score, bool won) { return RoundToInt(score * 0.1f * (won ? 1.0f : 0.5f)); }
};

}  // namespace mb
