#pragma once
// The board as the player sees it: the island backdrop behind everything, the wooden frame
// with its cells behind the blocks, the ledge under the board, and the fifteen slot notches
// around three sides with the cues that follow the pointer and the selection.

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mb {

class Camera;
class Engine;
class GameHandler;
class GameObject;
class MatchController;
class SpriteRenderer;
class UIText;

// Lights the notch a press would push from (under the mouse) and rings the selected slot.
class SlotCues : public Component {
 public:
  bool OnlyShows() const override { return true; }
  void Update() override;

  GameHandler* board = nullptr;
  MatchController* match = nullptr;
  std::array<SpriteRenderer*, 15> Notches{};
  GameObject* SelectionRing = nullptr;
  UIText* Hint = nullptr;  // how to play, while the player chooses

  // The slot a press at this screen point would select, or -1 (ignored or a corner).
  int SlotUnder(Vector2 screen) const;

 private:
  bool Choosing() const;
};

// The board's still pictures: the backdrop on the overlay (behind the scene), the frame, the
// ledge, the preview column's panel with its caption, and the notches (returned by slot). The
// tutorial stages its board on them too.
std::array<SpriteRenderer*, 15> BuildBoardPictures(Engine& engine, GameObject& canvas, const Camera* camera);
// Builds the board's pictures and the cues that follow the pointer and the selection.
SlotCues& BuildBoardLook(Engine& engine, GameObject& canvas, GameHandler& board, MatchController& match);

}  // namespace mb
