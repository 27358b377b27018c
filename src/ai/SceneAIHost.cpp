/*
 * Answers the turn logic's questions from the scene, falling back to an empty board, multiplier 1
 * and preview type -1 where no board or match is attached.
 */
#include "ai/SceneAIHost.h"

#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "match/MatchFlow.h"

namespace mb {

void SceneAIHost::Attach(GameHandler* board, MatchFlow* match, unsigned salt) {
  hostBoard_ = board;
  hostMatch_ = match;
  // The same engine seed and salt repeat the same draws, while different salts give two players
  // different seeds.
  own_.Seed(owner_.Random().SeedValue() ^ salt);
}

BoardCells SceneAIHost::ReadBoardCells() const { return hostBoard_ ? hostBoard_->BoardCodes() : BoardState().AllCodes(); }

float SceneAIHost::ActivePointMultiplyer() const { return hostMatch_ ? hostMatch_->ActivePointMultiplyer : 1.0f; }

Logger& SceneAIHost::GameLog() { return owner_.Log(); }

float SceneAIHost::GameTime() const { return owner_.Time().time; }

int SceneAIHost::PreviewFrontType() const {
  if (!hostMatch_ || hostMatch_->PreviewBlocks.empty() || !hostMatch_->PreviewBlocks.front()) {
    return -1;
  }
  return hostMatch_->PreviewBlocks.front()->ObjectTypeAsInt;
}

}  // namespace mb
