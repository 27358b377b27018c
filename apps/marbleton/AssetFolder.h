#pragma once
// Where the game's sound files are: $MARBLETON_ASSETS, the installed data folder beside the
// program, or the source tree the build came from.

#include <filesystem>

namespace mb {

std::filesystem::path FindAssetFolder();

}  // namespace mb
