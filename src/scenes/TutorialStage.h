#pragma once
// The staged board of the tutorial, on the game board's own pictures: the blocks with the moves
// the lesson narrates, and the preview column whose upper block is a coin. The lesson's run: that coin becomes the active block, flies to the top of the
// board, moves to the bottom-right slot, is pushed into the bottom row beside two coins, the
// three vanish and the six blocks above them drop.

#include <array>
#include <vector>

#include "engine/Math.h"

namespace mb {

class Camera;
class Engine;
class GameObject;

// Staged entries of the tutorial: the active block at 0, the preview column at 1-3, the board
// at 7 + 5 x + y for the cells in use, the symbol overview at 30 (made with the screen).
inline constexpr int kStagedActiveBlock = 0;
inline constexpr int kStagedOverview = 30;
constexpr int StagedCell(int x, int y) { return 7 + 5 * x + y; }

// Where the lesson's moves happen, in scene units.
inline constexpr int kTutorialPushSlot = 14;  // right side, bottom row
// The cells the lesson points at: the preview column, the three coins after the push, the six
// floating blocks above them.
std::vector<Vector3> StagedPreviewCells();
std::vector<Vector3> StagedRunCells();
std::vector<Vector3> StagedFloatingCells();

// The camera of the game scenes, so the staged board stands where the real one does.
Camera& BuildTutorialCamera(Engine& engine);
// Builds the board (the game's pictures, the backdrop on the canvas) and its blocks; returns the
// staged objects by entry (absent entries null).
std::vector<GameObject*> BuildTutorialStage(Engine& engine, GameObject& canvas, const Camera& camera);

// The block types of the staged board (-1 empty), by entry; tests read the lesson's run here.
std::array<int, 31> StagedBlockTypes();

}  // namespace mb
