#pragma once
// The online and the single-player scene run the same board; where they differ, components read
// this value instead of being written twice.

namespace mb {

enum class GameVariant { Online, SinglePlayer };

// The tag of the scene object that carries the board driver and its companions.
inline const char* GameHandlerTag(GameVariant variant) {
  return variant == GameVariant::Online ? "GameHandler" : "SP_GameHandler";
}

}  // namespace mb
