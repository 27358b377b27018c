// The program's icon.
#include "platform/sdl/art/Catalogue.h"
namespace mb::art {
void AddIconSprites(SpriteList&) {}
}  // namespace mb::art
