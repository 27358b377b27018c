#pragma once
// The single-player match: the local player against the computer opponent, every draw taken
// on this device. Difficulty mode waits for a chosen strength and lets the player start; in
// invented-opponent mode the computer poses as an online player and a coin toss decides.

#include <array>
#include <string>

#include "match/MatchFlow.h"

namespace mb {

class ComputerOpponent;
class SP_DummyClients;
class UIText;
class UI_InGame;

// The opponent's level badge while the difficulty, which decides that level, is being chosen.
inline constexpr const char* kLevelNotChosen = "?";

class SP_SingleplayerHandler : public MatchFlow {
 public:
  SP_SingleplayerHandler() : MatchFlow(GameVariant::SinglePlayer) {}

  void Start() override;
  void Update() override;

  void SetupSinglePlayerGame();
  void SetDiffuculty(float diffFactor);
  void SetTurn(const std::string& participantID);
  int GetNextBlock();
  void AddPreviewBlock(bool removeLast);
  void UpdateTurnDone(const std::string& participantID);
  // The factor's band of displayed levels, upper end excluded.
  static std::pair<int, int> LevelBand(float diffFactor);

  // Board driver steps that differ from the online match.
  void OnOpponentTurnSettled() override;
  void PassTurn() override;
  void CountWin(bool localWon) override;

  std::array<std::string, 2> Players;
  // Read at scene start: the match stands in for an online one against an invented opponent.
  bool IsDummyClient = false;
  // Fixed by a scenario: who starts (instead of the local player or the coin toss), and a point
  // multiplier that does not grow.
  std::optional<bool> OpponentStarts;
  std::optional<float> HeldMultiplier;

  ComputerOpponent* sp_AITurn = nullptr;
  SP_DummyClients* sp_DummyClients = nullptr;
  UI_InGame* sp_UI_InGame = nullptr;
  GameObject* DifficultySelectionUI = nullptr;

  // The single-player names of the shared turn flags and totals.
  bool& AiTurn = RemoteTurn;
  bool& AiTurnDone = RemoteTurnDone;
  int& AiPlayerPoints = RemotePlayerPoints;
};

}  // namespace mb
