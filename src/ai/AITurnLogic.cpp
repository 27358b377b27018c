#include "ai/AITurnLogic.h"

#include <algorithm>

#include "board/FieldObjectTypes.h"

#include "engine/Random.h"

namespace mb {

AITurnLogic::AITurnLogic(IAITurnHost& host) : AIFieldSimulator(host), host_(host) {}

void AITurnLogic::UpdateTurn(int insertType) {
  if (InitialTurnDone) {
    return;
  }
  BestTurnIndex = -1;
  lastAsked_.reset();  // replies are remembered within one decision only
  TurnStartTime = host_.GameTime();
  BlockSet = false;
  TurnDone = false;
  FixTiming();

  OpponentNextBlock = CheckBlock();
  OpponentNextBlock.Type = host_.PreviewFrontType();

  ActiveField = GetFieldData();
  FreeFieldCombos = GetFieldCombos(ActiveField);
  const int free = GetCombosPointSum(FreeFieldCombos);

  const float factor = DifficultyFactor;
  const bool skilled = UseOptimalTurn(factor + (1.0f - factor) * 0.5f);
  if (free <= 0) {
    BestTurnIndex = skilled ? GetBestTurn(insertType) : DoRandomTurn();
    if (UseOptimalTurn(factor)) {
      BestTurnIndex = GetConterTurn(insertType, OpponentNextBlock, BestTurnIndex);
    }
  } else {
    // Runs already stand: keep as much of them standing as possible; no counter-play.
    BestTurnIndex =
        skilled ? FindBestAdditionalcombo(insertType, FreeFieldCombos, false) : DoRandomTurn();
  }
  if (BestTurnIndex == -1) {
    BestTurnIndex =
        UseOptimalTurn(factor) ? FindDefaultTurn(insertType, OpponentNextBlock) : DoRandomTurn();
  }
  InitialTurnDone = true;
}

void AITurnLogic::FixTiming() {
  RandomSource& random = host_.Randomness();
  const float t = random.Range(0.0f, 100.0f);
  float delay = 0.0f;
  if (!host_.IsDummyClient()) {
    delay = random.Range(SetBlockDelayMin, SetBlockDelayMax);
  } else if (t >= 80.0f) {
    // Now and then a stand-in online player points at a random slot first and takes longer.
    RandomSelectionTime = TurnStartTime + random.Range(1.0f, 2.75f);
    delay = random.Range(SetBlockDelayMin + 1.0f, SetBlockDelayMax + 1.0f);
  } else {
    RandomSelectionTime = 0.0f;
    delay = random.Range(SetBlockDelayMin - 2.0f, SetBlockDelayMax - 2.0f);
  }
  SetBlockTime = TurnStartTime + delay;
  ExecuteTime = SetBlockTime + random.Range(ExecuteDelayMin, ExecuteDelayMax);
}

void AITurnLogic::FrameStep() {
  if (!InitialTurnDone) {
    return;
  }
  if (!host_.TurnTimerRunning()) {
    // The turn time ran out first and the board driver pushed the block itself: this turn's
    // move is spent, and nothing of it may be shown or pushed later.
    InitialTurnDone = false;
    BlockSet = true;
    TurnDone = true;
    RandomSelectionTime = 0.0f;
    return;
  }
  const float now = host_.GameTime();
  if (RandomSelectionTime > 0.0f) {
    if (now >= RandomSelectionTime) {
      host_.UpdateSlotSelection(DoRandomTurn());
      RandomSelectionTime = 0.0f;
    }
    return;
  }
  if (!BlockSet && now >= SetBlockTime) {
    BlockSet = true;
    host_.UpdateSlotSelection(BestTurnIndex);
  }
  if (!TurnDone && now >= ExecuteTime) {
    TurnDone = true;
    ExecuteTurn(BestTurnIndex);
  }
}

void AITurnLogic::ExecuteTurn(int bestTurnIndex) {
  // A push after the timer has stopped would be a second push of this turn (or a push into the
  // other side's turn).
  if (host_.TurnTimerRunning()) {
    host_.PushAt(bestTurnIndex);
  }
  InitialTurnDone = false;
}

bool AITurnLogic::UseOptimalTurn(float diffFactor) {
  const float r = host_.Randomness().Range(0.0f, 100.0f);
  return r <= DifficultyValue * diffFactor;
}

int AITurnLogic::DoRandomTurn() { return host_.Randomness().RangeInclusive(0, kSlotCount - 1); }

int AITurnLogic::GetBestTurn(int insertType) {
  ActiveField = GetFieldData();
  FieldCombos.clear();
  GetTurnCombos(ActiveField, FieldCombos, insertType);
  return FindBestComboFieldIndex(FieldCombos);
}

int AITurnLogic::GetConterTurn(int insertType, const CheckBlock& oppBlock, int bestTurnIndex) {
  ActiveField = GetFieldData();
  OpponentFieldCombos.clear();
  GetTurnCombos(ActiveField, OpponentFieldCombos, oppBlock.Type);
  // FieldCombos is whatever the latest GetBestTurn left, also from an earlier turn when this
  // turn's move was drawn at random.
  const ComparisonRecord comparison = CompareToOpponentCombos(FieldCombos, OpponentFieldCombos);
  ActiveField = GetFieldData();
  if (comparison.Verdict >= 1) {
    return CalculateConterTurn(insertType, oppBlock);
  }
  return bestTurnIndex;
}

AITurnLogic::ComparisonRecord AITurnLogic::CompareToOpponentCombos(
    const ComboList& aiComboList, const ComboList& opponentComboList) const {
  ComparisonRecord record;
  const int aiBest = FindBestComboIndex(aiComboList);
  const int a = aiBest < 0 ? 0 : aiComboList[static_cast<std::size_t>(aiBest)].Points;
  const int p = FindBestComboIndex(opponentComboList);
  const int b = p < 0 ? 0 : opponentComboList[static_cast<std::size_t>(p)].Points;
  if (b > a) {
    record.Verdict = 1;
    record.Slot = opponentComboList[static_cast<std::size_t>(p)].InsertIndex;
    record.Points = b;
    record.Position = p;
  }
  return record;
}

std::vector<AITurnLogic::ReplyRecord> AITurnLogic::GetReplyRecords(
    int insertType, const CheckBlock& opponentNextBlock) {
  const RepliesAsked asked{GetFieldData(), insertType, opponentNextBlock.Type, source_.ActivePointMultiplyer()};
  // Only block types can be answered from memory: pricing another code logs it each time.
  const bool cacheable = IsBlockType(insertType) && IsBlockType(opponentNextBlock.Type);
  if (cacheable && lastAsked_ && *lastAsked_ == asked) {
    ActiveField = asked.board;  // as the last read of the computed search leaves it
    return lastReplies_;
  }
  lastReplies_ = ComputeReplyRecords(insertType, opponentNextBlock);
  lastAsked_ = cacheable ? std::optional<RepliesAsked>(asked) : std::nullopt;
  return lastReplies_;
}

std::vector<AITurnLogic::ReplyRecord> AITurnLogic::ComputeReplyRecords(
    int insertType, const CheckBlock& opponentNextBlock) {
  std::vector<ReplyRecord> records;
  records.reserve(kSlotCount);
  ComboList replies;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    ActiveField = GetFieldData();
    FieldData result = CopyField(ActiveField);
    PushRow(result, slot, CheckBlock(Vector3::Zero(), insertType));
    DropFieldBlocks(result);
    replies.clear();
    GetTurnCombos(result, replies, opponentNextBlock.Type);
    // The cheapest answer, not the best: 0 means the other side's next block makes no run.
    int lowest = 0;
    if (!replies.empty()) {
      lowest = std::min_element(
                   replies.begin(), replies.end(),
                   [](const CheckCombo& x, const CheckCombo& y) { return x.Points < y.Points; })
                   ->Points;
    }
    records.push_back({slot, lowest});
  }
  std::stable_sort(records.begin(), records.end(), [](const ReplyRecord& x, const ReplyRecord& y) {
    return x.LowestPoints < y.LowestPoints;
  });
  return records;
}

int AITurnLogic::PickRandomZeroReply(const std::vector<ReplyRecord>& records) {
  // The records are ordered, so the moves that leave no answer come first.
  int zeros = 0;
  while (zeros < static_cast<int>(records.size()) &&
         records[static_cast<std::size_t>(zeros)].LowestPoints == 0) {
    ++zeros;
  }
  if (zeros == 0) {
    return -1;
  }
  return records[static_cast<std::size_t>(host_.Randomness().RangeExclusive(0, zeros))].Slot;
}

int AITurnLogic::CalculateConterTurn(int insertType, const CheckBlock& opponentNextBlock) {
  return PickRandomZeroReply(GetReplyRecords(insertType, opponentNextBlock));
}

int AITurnLogic::FindDefaultTurn(int insertType, const CheckBlock& opponentNextBlock) {
  const std::vector<ReplyRecord> records = GetReplyRecords(insertType, opponentNextBlock);
  const int safe = PickRandomZeroReply(records);
  return safe >= 0 ? safe : records.front().Slot;
}

int AITurnLogic::FindBestAdditionalcombo(int insertType, const ComboList& /*freeFieldCombos*/,
                                         bool /*debug*/) {
  std::vector<SumRecord> records;
  records.reserve(kSlotCount);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    ActiveField = GetFieldData();
    FieldData result = CopyField(ActiveField);
    PushRow(result, slot, CheckBlock(Vector3::Zero(), insertType));
    DropFieldBlocks(result);
    const ComboList combos = GetFieldCombos(result);
    records.push_back({slot, static_cast<int>(combos.size()), GetCombosPointSum(combos)});
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const SumRecord& x, const SumRecord& y) { return x.Sum < y.Sum; });
  // The last of the ordered records: the most points left standing, ties to the highest slot.
  return records.back().Slot;
}

}  // namespace mb
