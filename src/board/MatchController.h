#pragma once
// The part of a match controller the board driver talks to: the turn flags it reads and
// writes, the point multiplier, and the few things the online and single-player matches do
// differently once the board has decided something. The online and single-player controllers
// derive from it.

#include <array>
#include <limits>
#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"

namespace mb {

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
  float TurnOverTime = std::numeric_limits<float>::infinity();
  float TurnTimeInterval = 10.0f;
  float PointMultiplyer = 1.0f;
  float ActivePointMultiplyer = 1.0f;
  UIText* TurnTimeText = nullptr;
  Prefab FieldCubeTemplate;  // the board block template of this scene

  // The board has drawn a refill; online it is sent to the other device.
  virtual void OnRefillDrawn(const std::array<int, 5>& /*fillRows*/, const std::vector<int>& /*types*/) {}
};

}  // namespace mb
