// The drop: every block that lost its support falls straight down until each column is packed
// from row 0 upward again, in its former order.

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "engine/Engine.h"
#include "events/SoundHandler.h"

namespace mb {

// Settles the board state and the block references at once, then leaves the visible fall to
// AnimateDrop over later frames. When no block has to move, it requests the play field check
// itself.
bool GameHandler::DropCheck() {
  Drop = false;
  ObjectsToPush.clear();
  ObjectsToPushStart.clear();
  ObjectsToPushTargets.clear();

  TakeClearedRunsOff();
  // The qualifier is needed because the member flag Drop hides the function of that name.
  const DropResult fallen = mb::Drop(Board);
  for (int i = 0; i < fallen.count; ++i) {
    const CellMove& move = fallen.moves[static_cast<std::size_t>(i)];
    ObjRef<FieldObject> block = BlockAt(move.from);
    // Moves come bottom up within a column, so each target is already vacated: with row 0 empty, 1
    // to 0 comes before 2 to 1.
    BlockAt(move.from) = {};
    BlockAt(move.to) = block;
    if (block) {
      ObjectsToPush.push_back(block);
      ObjectsToPushTargets.push_back(CellPosition(move.to.x, move.to.y));
      Drop = true;
    }
  }

  if (Drop) {
    BlockFall = true;
  } else {
    CheckPlayField = true;
  }
  return Drop;
}

void GameHandler::AnimateDrop() {
  if (!Drop) {
    return;
  }
  const float step = DropSpeed * Time().smoothDeltaTime;
  std::size_t i = 0;
  while (i < ObjectsToPush.size()) {
    FieldObject* block = ObjectsToPush[i].get();
    const Vector3 target = ObjectsToPushTargets[i];
    if (block) {
      Transform& t = block->transform();
      t.SetPosition(Vector3::MoveTowards(t.Position(), target, step));
      if (Vector3::Distance(t.Position(), target) > 0.01f) {
        // Only a block still on its way advances i; after an erase the next block has moved into
        // the same index.
        ++i;
        continue;
      }
      t.SetPosition(target);
      // Blocks landing together make one sound.
      if (Time().time >= nextDropSoundTime && soundHandler) {
        soundHandler->PlayAudioClip(GameSound::StoneDrop2, 0.075f, Random().Range(0.9f, 1.1f));
        nextDropSoundTime = Time().time + 0.05f;
      }
    }
    // Both lists lose the same index, or the remaining blocks would head for each other's targets.
    ObjectsToPush.erase(ObjectsToPush.begin() + static_cast<std::ptrdiff_t>(i));
    ObjectsToPushTargets.erase(ObjectsToPushTargets.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // The check waits for the last block to land; clearing Drop stops this method until the next
  // fall.
  if (ObjectsToPush.empty()) {
    CheckPlayField = true;
    Drop = false;
    BlockFall = false;
  }
}

}  // namespace mb
