#pragma once
// A single-player scene set up for a three-run combo on the local side's first turn: the first
// block, a star left at slot 7 until the turn clock runs out, clears four cherries, then three
// bananas, then three stars (170 points). Tests and benchmarks watch its effects play.

#include <array>
#include <vector>

#include "match/SP_SingleplayerHandler.h"
#include "scenes/SinglePlayerScene.h"

namespace mb::test {

inline constexpr std::array<int, 25> kCascadeBoard{1, 0, 3, 5, 6, 4, 4, 2, 0, 4, 4, 4, 3,
                                                   4, 3, 3, 2, 4, 3, 5, 2, 6, 3, 2, 4};
inline constexpr int kCascadePoints = 170;

// Builds the scene into the engine; call StartCascade after the first frame.
inline SinglePlayerScene StageCascade(Engine& engine) {
  SinglePlayerScene scene = BuildSinglePlayerScene(engine);
  scene.match->StartingBoard = std::vector<int>(kCascadeBoard.begin(), kCascadeBoard.end());
  scene.match->StartingPreview = std::array<int, 3>{2, 4, 6};
  scene.match->OpponentStarts = false;
  return scene;
}

inline void StartCascade(SinglePlayerScene& scene) { scene.match->SetDiffuculty(0.5f); }

}  // namespace mb::test
