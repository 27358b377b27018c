// The island backdrop: sky, hills, waterfall, lagoon, clouds.
#include "platform/sdl/art/Catalogue.h"
namespace mb::art {
void AddScenerySprites(SpriteList&) {}
}  // namespace mb::art
