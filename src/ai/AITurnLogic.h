#pragma once
// The computer opponent's turn: decide once on the simulated board, then play the choice out
// like a person would (show the slot after a pause, push a moment later, sometimes pointing at a
// random slot first). DifficultyFactor mixes best play, counter-play against the other side's
// next block and plain random moves.

#include <optional>
#include <vector>

#include "ai/AIFieldSimulator.h"
#include "ai/AITurnHost.h"

namespace mb {

class AITurnLogic : public AIFieldSimulator {
 public:
  // An own move and the cheapest run the other side's next block could answer it with (0: none).
  struct ReplyRecord {
    int Slot = -1;
    int LowestPoints = 0;
  };
  // An own move and the runs standing after it.
  struct SumRecord {
    int Slot = -1;
    int Count = 0;
    int Sum = 0;
  };
  // Verdict 1 when the other side's best possible run beats ours, else -1 with the rest unset.
  struct ComparisonRecord {
    int Verdict = -1;
    int Slot = -1;
    int Points = 0;
    int Position = -1;
  };

  explicit AITurnLogic(IAITurnHost& host);

  // Called every frame of this side's running turn; only the first call of a turn decides.
  void UpdateTurn(int insertType);
  // Shows and pushes on the timers fixed by the decision; runs every frame.
  void FrameStep();

  void ExecuteTurn(int bestTurnIndex);
  bool UseOptimalTurn(float diffFactor);
  int DoRandomTurn();
  int GetBestTurn(int insertType);
  int GetConterTurn(int insertType, const CheckBlock& oppBlock, int bestTurnIndex);
  ComparisonRecord CompareToOpponentCombos(const ComboList& aiComboList,
                                           const ComboList& opponentComboList) const;
  int CalculateConterTurn(int insertType, const CheckBlock& opponentNextBlock);
  int FindDefaultTurn(int insertType, const CheckBlock& opponentNextBlock);
  int FindBestAdditionalcombo(int insertType, const ComboList& freeFieldCombos, bool debug);

  // Reply records of all fifteen own moves, cheapest answer first, slot order among equals.
  // The counter search and the default search of one decision ask for the same records; the
  // second is answered from the first when board, blocks and multiplier are unchanged.
  std::vector<ReplyRecord> GetReplyRecords(int insertType, const CheckBlock& opponentNextBlock);

  FieldData ActiveField{};
  bool InitialTurnDone = false;
  bool BlockSet = false;
  bool TurnDone = false;
  ComboList FreeFieldCombos;
  ComboList FieldCombos;
  int BestTurnIndex = -1;
  CheckBlock OpponentNextBlock;
  ComboList OpponentFieldCombos;
  float TurnStartTime = 0.0f;
  float SetBlockTime = 0.0f;
  float SetBlockDelayMin = 3.0f;
  float SetBlockDelayMax = 4.5f;
  float ExecuteTime = 0.0f;
  float ExecuteDelayMin = 0.5f;
  float ExecuteDelayMax = 1.5f;
  float DifficultyValue = 100.0f;
  float DifficultyFactor = 0.25f;
  float RandomSelectionTime = 0.0f;  // 0: no feint pending

 private:
  void FixTiming();
  int PickRandomZeroReply(const std::vector<ReplyRecord>& records);
  std::vector<ReplyRecord> ComputeReplyRecords(int insertType, const CheckBlock& opponentNextBlock);

  struct RepliesAsked {
    FieldData board;
    int insertType = -1;
    int replyType = -1;
    float multiplier = 0.0f;
    friend bool operator==(const RepliesAsked& a, const RepliesAsked& b) {
      return a.board == b.board && a.insertType == b.insertType && a.replyType == b.replyType &&
             a.multiplier == b.multiplier;
    }
  };
  std::optional<RepliesAsked> lastAsked_;
  std::vector<ReplyRecord> lastReplies_;

  IAITurnHost& host_;
};

}  // namespace mb
