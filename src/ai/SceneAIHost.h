#pragma once
// What a computer player reads from a game scene, alike for the computer opponent and the
// autopilot: the resting board, the point multiplier, the next block of the preview queue, the
// time and the log. Each player draws its chances from a stream of its own, seeded from the
// engine's seed, so a replayed match that scripts the players' moves leaves the game's other
// draws exactly as they were.

#include "ai/AITurnHost.h"
#include "engine/Random.h"

namespace mb {

class Component;
class GameHandler;
class MatchFlow;

class SceneAIHost : public IAITurnHost {
 protected:
  explicit SceneAIHost(Component& owner) : owner_(owner) {}

  // Points the host at the scene and seeds the player's own draws (salt tells players apart).
  void Attach(GameHandler* board, MatchFlow* match, unsigned salt);

  BoardCells ReadBoardCells() const override;
  float ActivePointMultiplyer() const override;
  Logger& GameLog() override;
  float GameTime() const override;
  RandomSource& Randomness() override { return own_; }
  int PreviewFrontType() const override;

  GameHandler* hostBoard_ = nullptr;
  MatchFlow* hostMatch_ = nullptr;

 private:
  Component& owner_;
  RandomSource own_;
};

}  // namespace mb
